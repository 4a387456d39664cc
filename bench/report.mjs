// The end of a benchmark of the page: its rows ([what, value, target, met])
// as a Markdown table under the heading `measurement`, then the exit: 1 when
// a target is missed, unless quick (each measured once, targets not judged:
// `note` says how).
export function report(rows, {quick, measurement = 'Measurement',
  note = '(--quick: each measured once; targets not judged)'}) {
  console.log(`| ${measurement} | Page | Target | Met |`);
  console.log('|---|---:|---|---|');
  for (const [what, value, target, met] of rows)
    console.log(`| ${what} | ${value} | ${target} | ${met ? 'yes' : 'no'} |`);
  if (quick)
    console.log(note);
  else if (rows.some((row) => !row[3]))
    process.exit(1);
}
