// The page: the lesson menu, a lesson's sources and a terminal in which its
// program runs. index.html#<program> (or #<code>, in any case) opens that
// program's lesson and starts it. Each run is a Web Worker that speaks
// worker.js's messages; "Zastavit" ends it with terminate(), and a long
// computation never holds up the page.
(function () {
  'use strict';
  var lessons = window.KURZ_LEKCE;
  var byName = {};
  lessons.forEach(function (lesson) {
    byName[lesson.program] = lesson;
    byName[lesson.code.toLowerCase()] = lesson;
  });

  var $ = function (id) { return document.getElementById(id); };
  var log = $('vystup');
  var field = $('vstup');
  var endButton = $('konec');
  var stopButton = $('zastavit');
  var againButton = $('znovu');
  var status = $('stav');
  var terminal = $('terminal');
  var code = $('kod').firstChild;

  var current = null;  // the lesson shown
  var run = null;      // the run in the terminal: {worker, queue, release}

  // --- scripts ----------------------------------------------------------

  // A page opened from file:// may load scripts, but not read files: the
  // sources and the programs are scripts, loaded when they are needed.
  // A script that failed is removed, so that the next try loads it anew.
  var loading = {};  // src -> the promise of its load

  function loadScript(src, loaded) {
    if (loaded())
      return Promise.resolve();
    if (!loading[src]) {
      loading[src] = new Promise(function (resolve, reject) {
        var script = document.createElement('script');
        script.src = src;
        script.onload = function () {
          delete loading[src];
          if (loaded())
            resolve();
          else
            reject(new Error(src));
        };
        script.onerror = function () {
          delete loading[src];
          script.remove();
          reject(new Error(src));
        };
        document.head.appendChild(script);
      });
    }
    return loading[src];
  }

  // --- sources ----------------------------------------------------------

  function source(file) {
    return window.KURZ_ZDROJE && window.KURZ_ZDROJE[file];
  }

  function selectTab(tabs, index) {
    for (var i = 0; i < tabs.length; i++) {
      tabs[i].setAttribute('aria-selected', String(i === index));
      tabs[i].tabIndex = i === index ? 0 : -1;
    }
  }

  function showFile(lesson, index) {
    var tabs = $('soubory').children;
    selectTab(tabs, index);
    $('kod').scrollTop = 0;
    $('kod').scrollLeft = 0;
    if (index < lesson.files.length) {
      var file = lesson.files[index].path;
      code.innerHTML = '';
      code.className = 'hljs language-cpp';
      $('kod').setAttribute('aria-label', file);
      var shown = function () {
        return current === lesson && tabs[index].getAttribute('aria-selected') === 'true';
      };
      loadScript('sources/' + file.replace(/\//g, '_') + '.js', function () { return source(file); })
        .then(function () {
          if (shown())
            code.innerHTML = source(file);
        }, function () {
          if (shown())
            code.textContent = 'Soubor ' + file + ' se nepodařilo načíst.';
        });
    } else {
      code.innerHTML = lesson.differences.html;
      code.className = 'rozdily';
      $('kod').setAttribute('aria-label', 'Rozdíly: ' + lesson.differences.before
        + ' a ' + lesson.differences.after);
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

  // The arrow keys move between the tabs of a tab list.
  function arrowKeys(list) {
    list.addEventListener('keydown', function (event) {
      var step = {ArrowRight: 1, ArrowLeft: -1}[event.key];
      var tabs = Array.prototype.slice.call(list.children);
      var at = tabs.indexOf(document.activeElement);
      if (!step || at < 0)
        return;
      event.preventDefault();
      var next = tabs[(at + step + tabs.length) % tabs.length];
      next.focus();
      next.click();
    });
  }

  // On a narrow screen the lesson shows its terminal or its source.
  function showView(view) {
    $('lekce').setAttribute('data-pohled', view);
    selectTab([$('na-terminal'), $('na-zdroj')], view === 'terminal' ? 0 : 1);
  }

  function showMenu(open) {
    if (open)
      document.body.setAttribute('data-nabidka', '');
    else
      document.body.removeAttribute('data-nabidka');
    $('prehled').setAttribute('aria-expanded', String(open));
    markInMenu();
  }

  // The current lesson is marked in the menu and scrolled into its view.
  function markInMenu() {
    var links = document.querySelectorAll('.nabidka a');
    for (var i = 0; i < links.length; i++) {
      if (current && links[i].getAttribute('href') === '#' + current.program) {
        links[i].setAttribute('aria-current', 'page');
        scrollIntoMenu(links[i]);
      } else {
        links[i].removeAttribute('aria-current');
      }
    }
  }

  function scrollIntoMenu(link) {
    var menu = $('nabidka');
    if (menu.clientHeight === 0 || menu.scrollHeight <= menu.clientHeight)
      return;
    var top = link.getBoundingClientRect().top - menu.getBoundingClientRect().top + menu.scrollTop;
    if (top < menu.scrollTop || top + link.offsetHeight > menu.scrollTop + menu.clientHeight)
      menu.scrollTop = top - (menu.clientHeight - link.offsetHeight) / 2;
  }

  function showLesson(lesson) {
    current = lesson;
    $('uvod').hidden = true;
    $('lekce').hidden = false;
    document.body.setAttribute('data-lekce', '');
    $('nazev').textContent = lesson.code + ' ' + lesson.program;
    var shows = lesson.shows;
    if (lesson.laterSibling)
      shows += ' (rozdíly proti tomuto příkladu ukazuje <a href="#' + lesson.laterSibling + '">'
        + lesson.laterSibling + '</a>)';
    $('popis').innerHTML = shows;
    var tabs = $('soubory');
    tabs.textContent = '';
    lesson.files.forEach(function (file, index) {
      tabs.appendChild(tab(file.name, file.shared ? 'Společná knihovna kurzu: ' + file.path
        : file.path, function () { showFile(lesson, index); }));
    });
    if (lesson.differences)
      tabs.appendChild(tab('Rozdíly proti ' + lesson.sibling, lesson.differences.before + ' → '
        + lesson.differences.after, function () { showFile(lesson, lesson.files.length); }));
    showFile(lesson, 0);
    showView('terminal');
    showMenu(false);
    document.title = lesson.code + ' ' + lesson.program + ' – Příklady kurzu programování';
  }

  function showIntro(unknown) {
    current = null;
    $('lekce').hidden = true;
    $('uvod').hidden = false;
    document.body.removeAttribute('data-lekce');
    showMenu(false);
    var note = $('neznamy');
    note.hidden = unknown === null;
    if (unknown !== null)
      note.textContent = 'Příklad „' + unknown + '“ tu není. Vyberte příklad z nabídky, nebo za znak #'
        + ' v adrese napište jméno programu nebo kód příkladu, třeba #inputguard nebo #C04c.';
    document.title = 'Příklady kurzu programování';
  }

  // --- terminal ---------------------------------------------------------

  function setRunning(running) {
    field.disabled = !running;
    endButton.disabled = !running;
    stopButton.disabled = !running;
  }

  // The log follows its end unless the student has scrolled back, also when
  // it gets smaller (a virtual keyboard opens, the window shrinks). Only a
  // scroll to elsewhere than where the page put it changes that: a scroll
  // event may come after the log has shrunk, before it is put at its end.
  var following = true;
  var putAt = 0;
  function atEnd() {
    return log.scrollHeight - log.scrollTop - log.clientHeight < 4;
  }
  function toEnd() {
    log.scrollTop = log.scrollHeight;
    putAt = log.scrollTop;
    following = true;
  }
  log.addEventListener('scroll', function () {
    if (log.scrollTop !== putAt)
      following = atEnd();
  });
  if (window.ResizeObserver)
    new ResizeObserver(function () {
      if (following)
        toEnd();
    }).observe(log);

  function append(node) {
    var follow = following || atEnd();
    log.appendChild(node);
    if (follow)
      toEnd();
  }

  // What the student sent, echoed as a terminal echoes it: in the log, in an
  // element of its own, so that the program's output is the rest.
  function echo(text) {
    var span = document.createElement('span');
    span.setAttribute('data-vstup', '');
    span.textContent = text;
    append(span);
  }

  // The one end of every run: the worker goes, the input closes, the status
  // line says why.
  function endRun(text) {
    if (run) {
      if (run.worker)
        run.worker.terminate();
      if (run.release)
        run.release();
    }
    run = null;
    terminal.removeAttribute('data-ceka');
    setRunning(false);
    status.textContent = text;
    if (text !== '' && focusInTerminal())
      againButton.focus();
  }

  function focusInTerminal() {
    var focused = document.activeElement;
    return !focused || focused === document.body || terminal.contains(focused);
  }

  // Starts a run in the terminal. makeWorker() gives the promise of
  // {worker, release}: a Worker that speaks worker.js's messages ({line},
  // {end} in; {output}, {waiting}, {status}, {failure} out), and what to
  // free when the run ends (or nothing); its rejection is a message in
  // Czech. What the student sends before the worker is there waits for it.
  function runWorker(name, makeWorker) {
    endRun('');
    log.textContent = '';
    toEnd();
    field.value = '';
    status.textContent = 'Program ' + name + ' běží.';
    setRunning(true);
    if (focusInTerminal())
      field.focus();
    var starting = {worker: null, release: null, queue: []};
    run = starting;
    makeWorker().then(function (made) {
      if (run !== starting) {
        made.worker.terminate();
        if (made.release)
          made.release();
        return;
      }
      starting.worker = made.worker;
      starting.release = made.release;
      made.worker.onmessage = function (event) {
        if (run !== starting)
          return;
        var message = event.data;
        if (typeof message.output === 'string')
          append(document.createTextNode(message.output));
        if (message.waiting)
          terminal.setAttribute('data-ceka', '');
        if (typeof message.status === 'number')
          endRun('Program skončil s návratovým kódem ' + message.status + '.');
        if (typeof message.failure === 'string')
          endRun('Program skončil chybou: ' + message.failure.replace(/\.?$/, '.'));
      };
      made.worker.onerror = function (event) {
        event.preventDefault();
        if (run === starting)
          endRun('Program skončil chybou: ' + (event.message || 'program nejde spustit')
            .replace(/\.?$/, '.'));
      };
      starting.queue.forEach(function (m) { made.worker.postMessage(m); });
      starting.queue = null;
    }, function (error) {
      if (run === starting)
        endRun(error.message);
    });
  }

  // A program of the course: its script (programs/<program>.js), then a
  // worker made from it (worker.js's startRun).
  function runProgram(lesson) {
    var program = lesson.program;
    againWith = null;  // hook for editor/editor.js
    runWorker(program, function () {
      return loadScript('programs/' + program + '.js', function () {
        return window.KURZ_PROGRAMY && window.KURZ_PROGRAMY[program];
      }).then(function () {
        var started = startRun(program);
        return {worker: started.worker, release: function () { URL.revokeObjectURL(started.url); }};
      }, function () {
        throw new Error('Program ' + program + ' se nepodařilo načíst. Zkuste ho spustit znovu.');
      });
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
    } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey && !event.altKey
      && !event.metaKey) {
      // Ctrl+Alt is AltGr on Windows: AltGr+D types a letter.
      event.preventDefault();
      endInput();
    }
  });
  endButton.addEventListener('click', endInput);
  stopButton.addEventListener('click', function () {
    if (run)
      endRun('Program byl zastaven.');
  });
  var againWith = null;  // hook for editor/editor.js: a program built in the page runs again
  againButton.addEventListener('click', function () {
    if (againWith)  // hook for editor/editor.js
      againWith();
    else if (current)
      runProgram(current);
  });

  arrowKeys($('soubory'));
  arrowKeys(document.querySelector('.pohledy'));
  $('na-terminal').addEventListener('click', function () { showView('terminal'); });
  $('na-zdroj').addEventListener('click', function () { showView('zdroj'); });
  $('prehled').addEventListener('click', function () {
    showMenu(!document.body.hasAttribute('data-nabidka'));
  });
  $('nabidka').addEventListener('click', function (event) {
    if (event.target.closest('a'))
      showMenu(false);
  });

  // Above a virtual keyboard that does not shrink the page (iOS), the page
  // takes the height that is still visible.
  if (window.visualViewport) {
    var fit = function () {
      var view = window.visualViewport;
      if (Math.abs(view.scale - 1) < 0.01 && view.height < window.innerHeight - 1)
        document.documentElement.style.setProperty('--vyska', view.height + 'px');
      else
        document.documentElement.style.removeProperty('--vyska');
    };
    window.visualViewport.addEventListener('resize', fit);
  }

  // --- which lesson -----------------------------------------------------

  function route() {
    var name = location.hash.slice(1);
    try {
      name = decodeURIComponent(name);
    } catch (error) {
      // a malformed escape stays as it was typed
    }
    var lesson = byName[name.toLowerCase()];
    if (!lesson) {
      if (run)
        endRun('');
      showIntro(name === '' ? null : name);
      return;
    }
    runProgram(lesson);  // first: the program's script loads while the page shows the lesson
    showLesson(lesson);
    field.focus();
  }

  // Another source of programs (one built in the page, say) runs them here.
  window.KURZ_SPUSTIT = runWorker;
  // Hook for editor/editor.js: the lesson shown; a run of a program built in
  // the page, which "Spustit znovu" starts again; the end of a run.
  window.KURZ_STRANKA = {
    lesson: function () { return current; },
    run: function (name, makeWorker) {
      againWith = function () { runWorker(name, makeWorker); };
      againWith();
    },
    stop: function () { if (run) endRun(''); },
  };

  window.addEventListener('hashchange', route);
  setRunning(false);
  route();
})();
