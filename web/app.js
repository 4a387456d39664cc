// The page: the lesson menu, a lesson's sources and a terminal in which its
// program runs. index.html#<program> opens that program's lesson and starts
// it. Each run is a Web Worker made from the program's script (a Blob URL,
// which also works from file://); "Zastavit" ends it with terminate(), and
// a long computation never holds up the page.
(function () {
  'use strict';
  var lessons = window.KURZ_LEKCE;
  var byName = {};
  lessons.forEach(function (lesson) { byName[lesson.program] = lesson; });

  var $ = function (id) { return document.getElementById(id); };
  var log = $('vystup');
  var field = $('vstup');
  var endButton = $('konec');
  var stopButton = $('zastavit');
  var againButton = $('znovu');
  var status = $('stav');

  var terminal = log.parentNode;
  var current = null;  // the lesson shown
  var run = null;      // the program that runs: {program, worker, url, queue}

  // --- sources ----------------------------------------------------------

  // Scripts that the page loads when it needs them: a page opened from
  // file:// may load scripts, but not read files.
  var loading = {};  // script -> callbacks waiting for it

  function loadScript(src, loaded, then) {
    if (loaded())
      return then();
    if (loading[src])
      return loading[src].push(then);
    loading[src] = [then];
    // index.html may have asked for it already.
    var script = document.querySelector('script[src="' + src + '"]');
    if (!script) {
      script = document.createElement('script');
      script.src = src;
      document.head.appendChild(script);
    }
    script.addEventListener('load', function () {
      var waiting = loading[src];
      delete loading[src];
      waiting.forEach(function (f) { f(); });
    });
    script.addEventListener('error', function () {
      delete loading[src];
      status.textContent = 'Soubor ' + src + ' se nepodařilo načíst.';
    });
  }

  function source(file) {
    return window.KURZ_ZDROJE && window.KURZ_ZDROJE[file];
  }

  function showFile(lesson, index) {
    var tabs = $('soubory').children;
    for (var i = 0; i < tabs.length; i++)
      tabs[i].setAttribute('aria-selected', String(i === index));
    var code = $('kod').firstChild;
    if (index < lesson.files.length) {
      var file = lesson.files[index].path;
      code.innerHTML = '';
      loadScript('sources/' + file.replace(/\//g, '_') + '.js', function () { return source(file); },
        function () {
          if (current === lesson && tabs[index].getAttribute('aria-selected') === 'true')
            code.innerHTML = source(file);
        });
      $('kod').setAttribute('aria-label', lesson.files[index].path);
      code.className = 'hljs language-cpp';
    } else {
      code.innerHTML = lesson.differences.html;
      $('kod').setAttribute('aria-label', 'Rozdíly: ' + lesson.differences.before
        + ' a ' + lesson.differences.after);
      code.className = 'rozdily';
    }
  }

  function tab(label, title, onChoose) {
    var button = document.createElement('button');
    button.type = 'button';
    button.setAttribute('role', 'tab');
    button.setAttribute('aria-controls', 'kod');
    button.textContent = label;
    if (title)
      button.title = title;
    button.addEventListener('click', onChoose);
    return button;
  }

  function showLesson(lesson) {
    current = lesson;
    $('uvod').hidden = true;
    $('lekce').hidden = false;
    $('nazev').textContent = lesson.code + ' ' + lesson.program;
    var shows = lesson.shows;
    if (lesson.laterSibling)
      shows += ' (rozdíly proti tomuto příkladu ukazuje <a href="#' + lesson.laterSibling + '">'
        + lesson.laterSibling + '</a>)';
    $('popis').innerHTML = shows;
    var tabs = $('soubory');
    tabs.textContent = '';
    lesson.files.forEach(function (file, index) {
      tabs.appendChild(tab(file.name, file.shared ? 'Společné kontrolované čtení: ' + file.path
        : file.path, function () { showFile(lesson, index); }));
    });
    if (lesson.differences)
      tabs.appendChild(tab('Rozdíly proti ' + lesson.sibling, lesson.differences.before + ' → '
        + lesson.differences.after, function () { showFile(lesson, lesson.files.length); }));
    showFile(lesson, 0);
    var links = document.querySelectorAll('.nabidka a');
    for (var i = 0; i < links.length; i++) {
      if (links[i].getAttribute('href') === '#' + lesson.program)
        links[i].setAttribute('aria-current', 'page');
      else
        links[i].removeAttribute('aria-current');
    }
    document.title = lesson.code + ' ' + lesson.program + ' – Příklady kurzu programování';
  }

  // --- terminal ---------------------------------------------------------

  function setRunning(running) {
    field.disabled = !running;
    endButton.disabled = !running;
    stopButton.disabled = !running;
  }

  function atBottom() {
    return log.scrollHeight - log.scrollTop - log.clientHeight < 4;
  }

  function append(node) {
    var follow = atBottom();
    log.appendChild(node);
    if (follow)
      log.scrollTop = log.scrollHeight;
  }

  // What the student sent, echoed as a terminal echoes it: in the log, in an
  // element of its own, so that the program's output is the rest.
  function echo(text) {
    var span = document.createElement('span');
    span.setAttribute('data-vstup', '');
    span.textContent = text;
    append(span);
  }

  function ended(text) {
    if (run && run.worker) {
      run.worker.terminate();
      URL.revokeObjectURL(run.url);
    }
    run = null;
    terminal.removeAttribute('data-ceka');
    setRunning(false);
    status.textContent = text;
    againButton.focus();
  }

  function loadProgram(program, then) {
    loadScript('programs/' + program + '.js', function () {
      return window.KURZ_PROGRAMY && window.KURZ_PROGRAMY[program];
    }, then);
  }

  // makeRun (editor/editor.js): starts the worker of a program compiled in
  // the page, instead of the lesson's own; "Spustit znovu" starts it again.
  var againWith = null;  // hook for editor/editor.js

  function start(lesson, makeRun) {
    if (run)
      ended('');
    againWith = makeRun || null;  // hook for editor/editor.js
    log.textContent = '';
    field.value = '';
    status.textContent = 'Program ' + lesson.program + ' běží.';
    setRunning(true);
    field.focus();
    var starting = {program: lesson.program, worker: null, url: null, queue: []};
    run = starting;
    var load = makeRun ? function (program, then) { then(); } : loadProgram;  // hook for editor/editor.js
    load(lesson.program, function () {
      if (run !== starting)
        return;
      var started = makeRun ? makeRun() : startRun(lesson.program);  // hook for editor/editor.js
      starting.url = started.url;
      starting.worker = started.worker;
      starting.worker.onmessage = function (event) {
        if (run !== starting)
          return;
        var message = event.data;
        if (typeof message.output === 'string')
          append(document.createTextNode(message.output));
        if (message.waiting)
          terminal.setAttribute('data-ceka', '');
        if (typeof message.status === 'number')
          ended('Program skončil s návratovým kódem ' + message.status);
        if (typeof message.failure === 'string')
          ended('Program skončil chybou: ' + message.failure);
      };
      starting.worker.onerror = function (event) {
        if (run === starting)
          ended('Program skončil chybou: ' + event.message);
      };
      starting.queue.forEach(function (m) { starting.worker.postMessage(m); });
      starting.queue = null;
    });
  }

  // While the program waits for input, the terminal carries data-ceka.
  function send(message) {
    terminal.removeAttribute('data-ceka');
    if (run.worker)
      run.worker.postMessage(message);
    else
      run.queue.push(message);
  }

  function sendLine() {
    if (!run)
      return;
    var line = field.value + '\n';
    field.value = '';
    echo(line);
    send({line: line});
  }

  // Ctrl-D in a terminal: what is in the line goes without a line feed,
  // and then the input ends.
  function endInput() {
    if (!run)
      return;
    if (field.value !== '') {
      echo(field.value);
      send({line: field.value});
      field.value = '';
    }
    send({end: true});
    field.disabled = true;
    endButton.disabled = true;
    stopButton.focus();
  }

  field.addEventListener('keydown', function (event) {
    if (event.key === 'Enter') {
      event.preventDefault();
      sendLine();
    } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey && !event.altKey) {
      event.preventDefault();
      endInput();
    }
  });
  endButton.addEventListener('click', endInput);
  stopButton.addEventListener('click', function () {
    if (run)
      ended('Program byl zastaven.');
  });
  againButton.addEventListener('click', function () {
    if (current)
      start(current, againWith);  // hook for editor/editor.js
  });

  // --- which lesson -----------------------------------------------------

  function route() {
    var lesson = byName[decodeURIComponent(location.hash.slice(1))];
    if (!lesson) {
      if (run)
        ended('');
      current = null;
      $('lekce').hidden = true;
      $('uvod').hidden = false;
      document.title = 'Příklady kurzu programování';
      return;
    }
    start(lesson);  // first: the program's script loads while the page shows the lesson
    showLesson(lesson);
    field.focus();
  }

  // Hook for editor/editor.js: the lesson shown, a run of a program it
  // compiled (makeRun() -> {worker, url}), and the end of the run.
  window.KURZ_STRANKA = {
    lesson: function () { return current; },
    run: function (makeRun) { if (current) start(current, makeRun); },
    stop: function () { if (run) ended(''); },
  };

  window.addEventListener('hashchange', route);
  setRunning(false);
  route();
})();
