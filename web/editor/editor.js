// Changing a lesson in the page: "Upravit" turns the lesson's own files
// into editors (CodeMirror, editor/codemirror.js, loaded then), "Přeložit
// a spustit" compiles them with the compiler of the page (compiler/, loaded
// on the first compile) and runs the program in the terminal, as app.js
// runs a lesson's own program. The checked-input routines (input/...) stay
// read-only: the compiler links the course's own build of them.
//
// Edits are kept in the browser's storage, one entry a lesson, and come
// back when the lesson is opened again. The terminal's log is bounded here
// too, so that a program that writes without end cannot fill the page.
(function () {
  'use strict';
  var page = window.KURZ_STRANKA;  // app.js: lesson(), run(name, makeWorker), stop()
  if (!page)
    return;
  var $ = function (id) { return document.getElementById(id); };
  var code = $('kod');
  var log = $('vystup');
  var status = $('stav');

  var COMPILER = 'compiler/prekladac.js';
  var STORE = 'kurz.upravy.';  // + program: {path: edited text}

  // --- scripts ------------------------------------------------------------

  // A page opened from file:// may load scripts, but not read files.
  function loadScript(src, loaded) {
    return new Promise(function (resolve, reject) {
      if (loaded())
        return resolve();
      var script = document.querySelector('script[src="' + src + '"]');
      if (!script) {
        script = document.createElement('script');
        script.src = src;
        document.head.appendChild(script);
      }
      script.addEventListener('load', function () { resolve(); });
      script.addEventListener('error', function () {
        script.remove();
        reject(new Error('soubor ' + src + ' se nepodařilo načíst'));
      });
    });
  }

  // A lesson's file as the page shows it (sources/*.js, highlighted), and
  // so its text.
  function loadSource(path) {
    return loadScript('sources/' + path.replace(/\//g, '_') + '.js', function () {
      return window.KURZ_ZDROJE && window.KURZ_ZDROJE[path] !== undefined;
    }).then(function () {
      var html = document.createElement('template');
      html.innerHTML = window.KURZ_ZDROJE[path];
      return html.content.textContent;
    });
  }

  var style = document.createElement('link');
  style.rel = 'stylesheet';
  style.href = 'editor/editor.css';
  document.head.appendChild(style);

  // --- storage ------------------------------------------------------------

  // Where the browser keeps nothing (storage turned off), edits last as
  // long as the page.
  function storedEdits(program) {
    try {
      return JSON.parse(localStorage.getItem(STORE + program)) || {};
    } catch (error) {
      return {};
    }
  }

  function storeEdits(program, edits) {
    try {
      if (Object.keys(edits).length > 0)
        localStorage.setItem(STORE + program, JSON.stringify(edits));
      else
        localStorage.removeItem(STORE + program);
    } catch (error) {
      // kept in the page only
    }
  }

  // --- the toolbar and the compiler's messages ------------------------------

  function element(tag, className, text) {
    var e = document.createElement(tag);
    if (className)
      e.className = className;
    if (text)
      e.textContent = text;
    return e;
  }

  function button(text, onPress) {
    var b = element('button', '', text);
    b.type = 'button';
    b.addEventListener('click', onPress);
    return b;
  }

  var toolbar = $('nastroje');
  var editButton = button('Upravit', function () { openEditor(); });
  var compileButton = button('Přeložit a spustit', function () { compileAndRun(); });
  var restoreButton = button('Obnovit původní', function () { restore(); });
  var downloadButton = button('Stáhnout', function () { download(); });
  var readOnly = element('p', 'jen-cteni',
    'Kontrolované čtení ze složky input je společné všem příkladům, tady se nemění.');
  [editButton, compileButton, restoreButton, downloadButton, readOnly].forEach(function (e) {
    toolbar.appendChild(e);
  });

  var panel = element('div', 'kod editor');
  panel.id = 'editor';
  panel.setAttribute('role', 'tabpanel');
  code.parentNode.insertBefore(panel, code.nextSibling);

  var messages = element('div', 'preklad');
  messages.setAttribute('role', 'region');
  messages.setAttribute('aria-label', 'Překlad');
  var loading = element('div', 'nacitani');
  var loadingText = element('p', '', 'Načítá se překladač…');
  var progress = element('progress');
  progress.max = 1;
  progress.value = 0;
  progress.setAttribute('aria-label', 'Načítání překladače');
  loading.appendChild(loadingText);
  loading.appendChild(progress);
  var report = element('pre', 'hlaseni');
  report.setAttribute('aria-label', 'Hlášení překladače');
  messages.appendChild(loading);
  messages.appendChild(report);
  log.parentNode.insertBefore(messages, log);

  // On a narrow screen the lesson shows one pane at a time (app.js).
  function showPane(id) {
    var switchTo = $(id);
    if (switchTo && switchTo.offsetParent !== null)
      switchTo.click();
  }

  function showToolbar(editing) {
    editButton.hidden = editing;
    compileButton.hidden = !editing;
    restoreButton.hidden = !editing;
    downloadButton.hidden = !editing;
  }

  // --- the editors ----------------------------------------------------------

  // While the student edits: {lesson, files: [{path, name, index, original,
  // editor, box}], edits: {path: text}, shown: the file in view or null}.
  var session = null;
  var opening = null;  // the lesson whose editor is loading

  function ownFiles(lesson) {
    return lesson.files.map(function (file, index) {
      return {path: file.path, name: file.name, index: index, shared: file.shared};
    }).filter(function (file) { return !file.shared; });
  }

  function selectedTab() {
    var tabs = $('soubory').children;
    for (var i = 0; i < tabs.length; i++)
      if (tabs[i].getAttribute('aria-selected') === 'true')
        return i;
    return -1;
  }

  // The tab the student chose shows its editor, or app.js's read-only view
  // for the input routines and the differences.
  function showSelected() {
    if (!session)
      return;
    var index = selectedTab();
    var shown = null;
    var tabs = $('soubory').children;
    session.files.forEach(function (file) {
      file.box.hidden = file.index !== index;
      if (file.index === index)
        shown = file;
      if (tabs[file.index]) {
        tabs[file.index].setAttribute('aria-controls', 'editor');
        tabs[file.index].toggleAttribute('data-upraveno', file.path in session.edits);
      }
    });
    session.shown = shown;
    code.hidden = shown !== null;
    panel.hidden = shown === null;
    if (shown)
      panel.setAttribute('aria-label', shown.path);
    restoreButton.disabled = !shown || !(shown.path in session.edits);
    downloadButton.disabled = !shown;
    var lesson = session.lesson;
    readOnly.hidden = !(index >= 0 && index < lesson.files.length && lesson.files[index].shared);
  }

  new MutationObserver(showSelected).observe($('soubory'),
    {subtree: true, attributes: true, attributeFilter: ['aria-selected']});

  function edited(file, text) {
    if (text === file.original)
      delete session.edits[file.path];
    else
      session.edits[file.path] = text;
    storeEdits(session.lesson.program, session.edits);
    showSelected();
  }

  function openEditor() {
    var lesson = page.lesson();
    if (!lesson || opening === lesson || (session && session.lesson === lesson))
      return;
    opening = lesson;
    var files = ownFiles(lesson);
    var cm = loadScript('editor/codemirror.js', function () { return window.KURZ_CODEMIRROR; });
    Promise.all([cm].concat(files.map(function (file) {
      return loadSource(file.path).then(function (text) { file.original = text; });
    }))).then(function () {
      if (opening !== lesson || page.lesson() !== lesson)
        return;
      opening = null;
      var stored = storedEdits(lesson.program);
      session = {lesson: lesson, files: files, edits: {}, shown: null};
      files.forEach(function (file) {
        var text = typeof stored[file.path] === 'string' ? stored[file.path] : file.original;
        if (text !== file.original)
          session.edits[file.path] = text;
        file.box = element('div', 'soubor');
        panel.appendChild(file.box);
        file.editor = window.KURZ_CODEMIRROR.makeEditor({
          parent: file.box,
          text: text,
          label: 'Kód souboru ' + file.name,
          onChange: function (now) { edited(file, now); },
        });
      });
      showToolbar(true);
      // The lesson's first own file, unless the student looks at another.
      if (!files.some(function (file) { return file.index === selectedTab(); }))
        $('soubory').children[files[0].index].click();
      showSelected();
      if (document.activeElement === editButton || document.activeElement === document.body)
        session.shown.editor.focus();
    }, function (error) {
      if (opening === lesson)
        opening = null;
      status.textContent = 'Editor se nepodařilo načíst: ' + error.message + '.';
    });
  }

  function closeEditor() {
    opening = null;
    compiles++;
    if (session)
      session.files.forEach(function (file) { file.editor.destroy(); file.box.remove(); });
    session = null;
    code.hidden = false;
    panel.hidden = true;
    readOnly.hidden = true;
    messages.hidden = true;
    showToolbar(false);
  }

  function restore() {
    if (session && session.shown) {
      session.shown.editor.setText(session.shown.original);
      session.shown.editor.focus();
    }
  }

  // The file under its own name; a Blob's link works from file:// too.
  function download() {
    if (!session || !session.shown)
      return;
    var file = session.shown;
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([file.editor.text()], {type: 'text/plain'}));
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }

  // --- compile and run ------------------------------------------------------

  var compiler = null;  // the compiler's loading, once it has started
  var compiles = 0;     // a compile's result counts only while it is the last

  function megabytes(bytes) {
    return Math.max(1, Math.round(bytes / 1e6)) + ' MB';
  }

  function loadCompiler() {
    if (!compiler) {
      messages.hidden = false;
      loading.hidden = false;
      report.textContent = '';
      progress.value = 0;
      loadingText.textContent = 'Načítá se překladač…';
      compiler = loadScript(COMPILER, function () { return window.KURZ_PREKLADAC; })
        .then(function () {
          var k = window.KURZ_PREKLADAC;
          loadingText.textContent = 'Poprvé se načítá překladač jazyka C++ ('
            + megabytes(k.downloadBytes) + '). Chvíli to potrvá, další překlady už budou rychlé.';
          return k.load(function (loaded, total) {
            progress.value = total > 0 ? Math.min(1, loaded / total) : 0;
          }).then(function () { return k; });
        });
      compiler.then(function () {
        loading.hidden = true;
      }, function () {
        compiler = null;  // the next press tries again
        loading.hidden = true;
      });
    }
    return compiler;
  }

  // Czech counts: 1 chyba, 2 chyby, 5 chyb.
  function errors(n) {
    return n + (n === 1 ? ' chyba' : n >= 2 && n <= 4 ? ' chyby' : ' chyb');
  }

  function compileAndRun() {
    var s = session;
    if (!s || compileButton.getAttribute('aria-disabled') === 'true')
      return;
    var mine = ++compiles;
    compileButton.setAttribute('aria-disabled', 'true');
    page.stop();
    log.textContent = '';  // what the terminal shows belongs to this compile
    var files = s.files.map(function (file) { return {path: file.path, text: file.editor.text()}; });
    status.textContent = 'Program se překládá…';
    showPane('na-terminal');
    compileButton.focus();
    loadCompiler().then(function (k) {
      if (mine !== compiles)
        return null;
      return k.compile(files).then(function (result) {
        if (mine !== compiles)
          return;
        compileButton.removeAttribute('aria-disabled');
        var count = showMessages(s, result.messages || '');
        if (!result.ok) {
          status.textContent = 'Překlad se nepodařil (' + errors(count)
            + '), program se nespustil. Chyby ukazuje terminál i kód.';
          var first = report.querySelector('button');
          (first || compileButton).focus();
          return;
        }
        page.run(s.lesson.program, function () {
          var started = k.startRun(result.wasm);
          return Promise.resolve({worker: framed(started.worker),
            release: function () { URL.revokeObjectURL(started.url); }});
        });
      });
    }).catch(function (error) {
      if (mine !== compiles)
        return;
      compileButton.removeAttribute('aria-disabled');
      var why = String(error && error.message || error).replace(/\.+$/, '');
      status.textContent = 'Překladač se nepodařilo připravit (' + why + '). Zkuste to znovu.';
    });
  }

  var PLACE = /^(.+?):(\d+):(\d+): (fatal error|error|warning|note): (.*)$/;
  var SEVERITY = {'fatal error': 'error', error: 'error', warning: 'warning', note: 'info'};

  function fileNamed(s, name) {
    return s.files.filter(function (file) {
      return name === file.path || name === file.name || name.slice(-file.path.length - 1) === '/' + file.path;
    })[0];
  }

  // The compiler's text in full; each line that names a place in the
  // lesson's own files is a button that puts the cursor there, and marks
  // it in the editor. Returns the number of errors.
  function showMessages(s, text) {
    report.textContent = '';
    messages.hidden = text === '';
    var marks = {};
    s.files.forEach(function (file) { marks[file.path] = []; });
    var count = 0;
    text.replace(/\n$/, '').split('\n').forEach(function (line) {
      var place = PLACE.exec(line);
      var file = place && fileNamed(s, place[1]);
      if (place ? SEVERITY[place[4]] === 'error' : /(^|\s)error: /.test(line))
        count++;
      if (!file) {
        report.appendChild(document.createTextNode(line + '\n'));
        return;
      }
      var at = {line: Number(place[2]), column: Number(place[3]),
        severity: SEVERITY[place[4]], message: place[5]};
      marks[file.path].push(at);
      report.appendChild(button(line + '\n', function () { goTo(file, at); }));
    });
    s.files.forEach(function (file) { file.editor.mark(marks[file.path]); });
    return count;
  }

  function goTo(file, at) {
    if (session && session.files.indexOf(file) >= 0) {
      showPane('na-zdroj');
      $('soubory').children[file.index].click();
      showSelected();
      file.editor.moveTo(at.line, at.column);
    }
  }

  // --- the terminal's bound -------------------------------------------------

  // A log of lines without end would make every new batch of output slower
  // to show: the log keeps its last lines (the longest lesson writes 32772),
  // and a line at its top says how many went.
  var LOG_LINES = 40000;
  var LOG_CHARS = 2000000;
  var FRAME_MS = 200;  // a program's output reaches the log at most this often

  function newlines(text) {
    var n = 0;
    for (var i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
      n++;
    return n;
  }

  // Where the last `lines` lines (and `chars` characters) of text start.
  function lastLinesFrom(text, lines, chars) {
    var from = Math.max(0, text.length - chars);
    var at = text.endsWith('\n') ? text.length - 1 : text.length;
    for (var k = 0; k < lines; k++) {
      if (at <= from)
        return from;
      at = text.lastIndexOf('\n', at - 1);
      if (at < from)
        return from;
    }
    return at + 1;
  }

  var dropped = 0;   // lines the log has lost in this run
  var note = null;   // the line that says so, at the top of the log

  function droppedLines(n) {
    dropped += n;
    if (!note || note.parentNode !== log) {
      note = element('span', 'vynechano');
      note.setAttribute('data-vynechano', '');
      log.insertBefore(note, log.firstChild);
    }
    note.textContent = '… Starší výstup programu se sem už nevejde: vynechané řádky '
      + dropped.toLocaleString('cs') + '. Terminál ukazuje nejvýš '
      + LOG_LINES.toLocaleString('cs') + ' posledních řádků.\n';
  }

  // The log's lines and characters, kept up to date from its changes; when
  // it is over its bound, its first lines go.
  function boundLog() {
    var lines = 0;
    var chars = 0;
    var observer = new MutationObserver(function (records) {
      records.forEach(function (record) {
        record.addedNodes.forEach(function (node) {
          if (node === note)
            return;
          lines += newlines(node.textContent);
          chars += node.textContent.length;
        });
        record.removedNodes.forEach(function (node) {
          if (node === note) {
            note = null;
            dropped = 0;
          } else {
            lines -= newlines(node.textContent);
            chars -= node.textContent.length;
          }
        });
      });
      if (lines <= LOG_LINES && chars <= LOG_CHARS)
        return;
      // Down to three quarters, so that a log that keeps growing is cut
      // now and then, not at every batch.
      var keepLines = LOG_LINES * 3 / 4;
      var keepChars = LOG_CHARS * 3 / 4;
      var gone = 0;
      while (lines > keepLines || chars > keepChars) {
        var node = note && note.parentNode === log ? note.nextSibling : log.firstChild;
        if (!node)
          break;
        var text = node.textContent;
        var n = newlines(text);
        if (node.nodeType === Node.TEXT_NODE
            && lines - n <= keepLines && chars - text.length <= keepChars) {
          // The cut is inside this node: after a line feed where it can be.
          var cut = Math.max(0, chars - keepChars);
          for (var k = lines - keepLines, i = -1; k > 0; k--)
            i = text.indexOf('\n', i + 1);
          cut = Math.max(cut, i + 1);
          var part = text.slice(0, cut);
          node.data = text.slice(cut);
          lines -= newlines(part);
          chars -= part.length;
          gone += newlines(part);
          break;
        }
        node.remove();
        lines -= n;
        chars -= text.length;
        gone += n;
      }
      droppedLines(gone);
      observer.takeRecords();  // the cut itself is counted already
    });
    observer.observe(log, {childList: true});
  }

  // The worker of a program built in the page, as the page sees it: its
  // output comes in one message a frame, at most the log's worth of its
  // last lines, however fast the program writes (a worker cannot wait for
  // the page, so its batches would pile up there).
  function framed(worker) {
    var framedWorker = {
      onmessage: null,
      onerror: null,
      postMessage: function (message) { worker.postMessage(message); },
      terminate: function () { clearTimeout(timer); worker.terminate(); },
    };
    var pending = '';
    var timer = null;
    function deliver(message) {
      if (framedWorker.onmessage)
        framedWorker.onmessage({data: message});
    }
    // Only the last lines that the log can hold.
    function trim() {
      var from = lastLinesFrom(pending, LOG_LINES, LOG_CHARS);
      if (from > 0) {
        droppedLines(newlines(pending.slice(0, from)));
        pending = pending.slice(from);
      }
    }
    function flush() {
      clearTimeout(timer);
      timer = null;
      if (pending !== '') {
        trim();
        var text = pending;
        pending = '';
        deliver({output: text});
      }
    }
    worker.onmessage = function (event) {
      var message = event.data;
      if (typeof message.output === 'string') {
        pending += message.output;
        if (pending.length > 2 * LOG_CHARS)
          trim();
        if (timer === null)
          timer = setTimeout(flush, FRAME_MS);
      }
      var rest = Object.keys(message).filter(function (key) { return key !== 'output'; });
      if (rest.length > 0) {
        flush();
        var other = {};
        rest.forEach(function (key) { other[key] = message[key]; });
        deliver(other);
      }
    };
    worker.onerror = function (event) {
      flush();
      if (framedWorker.onerror)
        framedWorker.onerror(event);
    };
    return framedWorker;
  }

  // --- the lesson shown -----------------------------------------------------

  // A lesson with edits kept from before opens in the editor.
  function lessonShown() {
    closeEditor();
    var lesson = page.lesson();
    if (lesson && Object.keys(storedEdits(lesson.program)).length > 0)
      openEditor();
  }

  window.addEventListener('hashchange', lessonShown);
  boundLog();
  lessonShown();
})();
