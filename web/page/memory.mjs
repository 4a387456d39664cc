// The memory pane ("Paměť") while a program is stepped: a view of the
// session (../debug/session.mjs: frames, static locals, globals, heap) drawn
// as boxes and arrows, and the same view as tables. Both are made from the
// view alone, by draw() and tables(), each once a view: the tables are what
// a screen reader reads (the drawing is hidden from it); "Jako tabulka"
// shows them instead of the drawing.
//
//   open()        the pane shown, empty
//   show(view)    the view drawn and written out
//   close()       the pane hidden
//
// In the drawing every value carries its key (data-key), so that a pointer's
// arrow finds its target's box; a value that the last step changed is
// marked by a thicker frame and a star (data-zmeneno), not by colour alone.
const $ = (id) => document.getElementById(id);
const pane = $('pamet');
const picture = $('obraz');
const tablesBox = $('tabulky');
const asTables = $('jako-tabulka');
const SVG = 'http://www.w3.org/2000/svg';

let lastView = null;

export function open() {
  pane.hidden = false;
  lastView = null;
  picture.textContent = '';
  tablesBox.textContent = '';
}

export function close() {
  pane.hidden = true;
  lastView = null;
  picture.textContent = '';
  tablesBox.textContent = '';
}

export function show(view) {
  lastView = view;
  tablesBox.replaceChildren(...tables(view));
  picture.replaceChildren(...draw(view));
  requestAnimationFrame(() => {
    if (lastView === view)
      arrows();
  });
}

asTables.addEventListener('click', () => {
  const on = asTables.getAttribute('aria-pressed') !== 'true';
  asTables.setAttribute('aria-pressed', String(on));
  pane.toggleAttribute('data-tabulky', on);
  if (!on && lastView)
    requestAnimationFrame(arrows);
});
new ResizeObserver(() => {
  if (lastView)
    arrows();
}).observe(picture);

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className)
    e.className = className;
  if (text !== undefined)
    e.textContent = text;
  return e;
}

// The parts of a view, each with its heading: the frames (newest first),
// the static locals, the globals, the heap.
function parts(view) {
  const frames = view.frames.map((frame) => ({title: frame.function, line: frame.line,
    file: frame.file, key: frame.key, values: frame.vars, frame: true}));
  const apart = [
    {title: 'Statické proměnné', values: view.statics},
    {title: 'Globální proměnné', values: view.globals},
  ].filter((part) => part.values.length > 0);
  return {frames, apart};
}

// --- the tables ------------------------------------------------------------------

function table(caption, rows) {
  const t = element('table', 'promenne-tabulka');
  t.appendChild(element('caption', '', caption));
  const head = element('tr');
  for (const name of ['Proměnná', 'Typ', 'Hodnota']) {
    const th = element('th', '', name);
    th.scope = 'col';
    head.appendChild(th);
  }
  t.appendChild(element('thead')).appendChild(head);
  const body = t.appendChild(element('tbody'));
  for (const [name, type, value] of rows) {
    const tr = body.appendChild(element('tr'));
    const th = tr.appendChild(element('th', '', name));
    th.scope = 'row';
    tr.appendChild(element('td', '', type));
    const td = tr.appendChild(element('td', '', value.text));
    td.toggleAttribute('data-zmeneno', Boolean(value.changed));
  }
  return t;
}

const valueRows = (values) => values.map((v) => [v.name, v.type, v]);

function heapRows(view) {
  return view.heap.map((block) => [`${block.label}, z řádku ${block.line}`,
    `${block.value.type}, ${block.size} B`, block.value]);
}

export function tables(view) {
  const {frames, apart} = parts(view);
  const out = [...frames, ...apart].map((part) => table(part.title, valueRows(part.values)));
  if (view.heap.length > 0)
    out.push(table('Halda', heapRows(view)));
  return out;
}

// --- the drawing -----------------------------------------------------------------

function keyed(e, value) {
  e.dataset.key = value.key;
  if (value.changed)
    e.setAttribute('data-zmeneno', '');
  if (value.unset)
    e.setAttribute('data-nezapsano', '');
  return e;
}

function cells(values, indexOf) {
  const row = element('div', 'bunky');
  values.forEach((value, i) => {
    const cell = row.appendChild(element('div', 'bunka'));
    cell.appendChild(element('span', 'index', indexOf(value, i)));
    cell.appendChild(drawValue(value));
  });
  return row;
}

const index = (value, i) => /\[(\d+)\]$/.exec(value.name)?.[1] ?? String(i);

function drawArray(value) {
  const box = keyed(element('div', 'pole'), value);
  if (value.rows) {
    box.classList.add('mrizka');
    value.rows.forEach((row, i) => {
      const line = box.appendChild(element('div', 'radek-pole'));
      line.appendChild(element('span', 'index', `[${i}]`));
      line.appendChild(cells(Array.isArray(row) ? row : row.elements, index));
    });
  } else {
    box.appendChild(cells(value.elements ?? [], index));
  }
  if (typeof value.string === 'string')
    box.appendChild(element('div', 'retezec', JSON.stringify(value.string)));
  return box;
}

function drawRecord(value) {
  const box = keyed(element('div', value.kind === 'union' ? 'zaznam unie' : 'zaznam'), value);
  for (const field of value.fields ?? [])
    box.appendChild(named(field));
  if (value.bytes) {
    const bytes = box.appendChild(element('div', 'bajty'));
    bytes.appendChild(element('span', 'popisek', 'společné bajty'));
    bytes.appendChild(cells(value.bytes.map((b) => ({key: '', text: b.toString(16).toUpperCase()
      .padStart(2, '0'), kind: 'int'})), (_, i) => String(i)));
  }
  return box;
}

function drawPointer(value) {
  const box = keyed(element('span', 'hodnota ukazatel'), value);
  if (!value.target) {
    box.classList.add('null');
    box.textContent = value.text;
  } else {
    box.dataset.cil = value.target.key;
    box.title = value.text;
    box.toggleAttribute('data-uvolneno', Boolean(value.target.freed));
    box.appendChild(element('span', 'tecka'));
    box.appendChild(element('span', 'cil', value.text));
  }
  return box;
}

function drawValue(value) {
  if (value.kind === 'array')
    return drawArray(value);
  if (value.kind === 'struct' || value.kind === 'union')
    return drawRecord(value);
  if (value.kind === 'pointer')
    return drawPointer(value);
  return keyed(element('span', `hodnota ${value.kind}`, value.text), value);
}

// A variable (or a field): its name and type, and its value.
function named(value) {
  const row = element('div', 'promenna');
  const label = row.appendChild(element('div', 'jmeno'));
  label.appendChild(element('span', 'nazev', value.name));
  label.appendChild(element('span', 'typ', value.type));
  row.appendChild(drawValue(value));
  return row;
}

function box(className, title, detail, values) {
  const e = element('div', className);
  const head = e.appendChild(element('div', 'hlava'));
  head.appendChild(element('span', 'nazev', title));
  if (detail)
    head.appendChild(element('span', 'detail', detail));
  for (const value of values)
    e.appendChild(named(value));
  if (values.length === 0)
    e.appendChild(element('div', 'prazdne', 'žádné proměnné'));
  return e;
}

export function draw(view) {
  const {frames, apart} = parts(view);
  const out = [];
  const stack = element('div', 'zasobnik');
  frames.forEach((frame, i) => {
    const e = stack.appendChild(box(i === 0 ? 'ramec aktualni' : 'ramec', frame.title,
      `řádek ${frame.line}`, frame.values));
    e.dataset.key = frame.key;
  });
  if (frames.length > 0)
    out.push(stack);
  for (const part of apart)
    out.push(box('oddil', part.title, '', part.values));
  if (view.heap.length > 0) {
    const heap = element('div', 'oddil halda');
    heap.appendChild(element('div', 'hlava')).appendChild(element('span', 'nazev', 'Halda'));
    for (const block of view.heap) {
      const e = keyed(heap.appendChild(element('div', 'blok')), {key: block.key});
      const head = e.appendChild(element('div', 'hlava'));
      head.appendChild(element('span', 'nazev', block.label));
      head.appendChild(element('span', 'detail', `${block.size} B, z řádku ${block.line}`));
      e.appendChild(drawValue(block.value));
    }
    out.push(heap);
  }
  out.push(document.createElementNS(SVG, 'svg'));
  return out;
}

// --- the arrows ------------------------------------------------------------------

function svg(tag, attributes) {
  const e = document.createElementNS(SVG, tag);
  for (const [name, value] of Object.entries(attributes))
    e.setAttribute(name, value);
  return e;
}

// Each pointer's arrow, from its dot to the edge of its target's box;
// a pointer whose target is not drawn shows its text instead.
function arrows() {
  const layer = picture.querySelector(':scope > svg');
  if (!layer || picture.clientWidth === 0)
    return;
  const origin = picture.getBoundingClientRect();
  layer.setAttribute('width', picture.scrollWidth);
  layer.setAttribute('height', picture.scrollHeight);
  layer.replaceChildren(svg('defs', {}));
  layer.firstChild.appendChild(svg('marker', {id: 'hrot', viewBox: '0 0 10 10', refX: 9, refY: 5,
    markerWidth: 7, markerHeight: 7, orient: 'auto-start-reverse'}))
    .appendChild(svg('path', {d: 'M0 0L10 5L0 10z', class: 'hrot'}));
  for (const from of picture.querySelectorAll('[data-cil]')) {
    const target = picture.querySelector(`[data-key="${CSS.escape(from.dataset.cil)}"]`);
    from.toggleAttribute('data-bez-sipky', !target);
    if (!target)
      continue;
    const dot = from.querySelector('.tecka').getBoundingClientRect();
    const to = target.getBoundingClientRect();
    const x1 = dot.left + dot.width / 2 - origin.left;
    const y1 = dot.top + dot.height / 2 - origin.top;
    // Into the target's top when it lies below, its bottom when above,
    // else its left side.
    const below = to.top - origin.top > y1 + 8;
    const above = to.bottom - origin.top < y1 - 8;
    const x2 = below || above ? to.left + Math.min(to.width / 2, 16) - origin.left : to.left - origin.left;
    const y2 = below ? to.top - origin.top : above ? to.bottom - origin.top
      : to.top + to.height / 2 - origin.top;
    const bend = Math.max(30, Math.abs(y2 - y1) / 3);
    const d = below || above
      ? `M${x1} ${y1}C${x1 + bend} ${y1} ${x2} ${below ? y2 - bend : y2 + bend} ${x2} ${y2}`
      : `M${x1} ${y1}C${x1 + bend} ${y1} ${x2 - bend} ${y2} ${x2} ${y2}`;
    layer.appendChild(svg('path', {d, class: from.hasAttribute('data-uvolneno') ? 'sipka uvolneno'
      : 'sipka', 'marker-end': 'url(#hrot)'}));
  }
}
