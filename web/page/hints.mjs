// What the compiler's most common messages usually mean, one Czech
// sentence each, shown after the message (editor.mjs). The rules are
// decided here alone: a rule matches the text of a message's first line
// (clang's, in English), the first rule that matches gives its hint.
//
//   hintFor(message)   the hint for the message's text, or null
const HINTS = [
  // "expected ';' after expression", "... at end of declaration", ...
  {match: /expected ';'/,
    hint: 'Chybí středník: příkaz končí znakem „;“ a překladač ho čekal tam, kam ukazuje znak ^.'},
  {match: /use of undeclared identifier/,
    hint: 'Tohle jméno překladač nezná: zkontrolujte, jestli je napsané stejně jako v deklaraci'
      + ' (i velká a malá písmena) a jestli je deklarované dřív, než ho použijete.'},
  {match: /format specifies type .* but the argument has type/,
    hint: 'Formát v printf neodpovídá typu hodnoty: %d je pro int, %ld pro long, %f pro double,'
      + ' %c pro char a %s pro řetězec.'},
  {match: /expected '}'/,
    hint: 'Chybí uzavírací složená závorka „}“: ke každé „{“ patří jedna „}“ a kde chybí,'
      + ' obvykle poznáte podle odsazení.'},
];

export function hintFor(message) {
  const rule = HINTS.find((r) => r.match.test(message));
  return rule ? rule.hint : null;
}
