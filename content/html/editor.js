// What both editors share: the file's text with its line numbers, its path, and messages.
// The game sets window.luaText, window.luaFile and window.message and then calls the functions
// of the same names; the text goes back to the game as a callback argument.
(function () {
    'use strict';

    var Editor = {};
    var text, gutter, path, note;

    function numberLines() {
        var lines = text.value.split('\n').length;
        var out = [];
        for (var i = 1; i <= lines; ++i) out.push(i);
        gutter.textContent = out.join('\n');
        gutter.scrollTop = text.scrollTop;
    }

    Editor.start = function () {
        text = document.getElementById('luaText');
        gutter = document.getElementById('gutter');
        path = document.getElementById('luaFile');
        note = document.getElementById('message');
        text.addEventListener('input', numberLines);
        text.addEventListener('scroll', function () { gutter.scrollTop = text.scrollTop; });
        // Tab indents inside the text instead of leaving it; Enter is typed here as well, since
        // the game hands its keys to the page as key events only, without the editing they
        // would bring in a browser.
        text.addEventListener('keydown', function (e) {
            var typed = e.key === 'Tab' ? '    ' : e.key === 'Enter' ? '\n' : null;
            if (typed === null) return;
            e.preventDefault();
            var at = text.selectionStart;
            text.value = text.value.slice(0, at) + typed + text.value.slice(text.selectionEnd);
            text.selectionStart = text.selectionEnd = at + typed.length;
            numberLines();
        });
        numberLines();
    };
    Editor.text = function () { return text.value; };
    Editor.file = function () { return path.value; };

    window.setLuaText = function () {
        text.value = String(window.luaText);
        text.scrollTop = 0;
        numberLines();
    };
    window.setLuaFile = function () {
        path.value = String(window.luaFile);
        note.textContent = '';
        note.className = 'message';
    };
    window.showMessage = function () {
        var m = String(window.message);
        note.textContent = m;
        var good = /^(Saved|Reloaded)/.test(m) && !/kept as it was/.test(m);
        note.className = 'message ' + (good ? 'good' : /^New file/.test(m) ? '' : 'bad');
    };
    // A list entry per name, once.
    Editor.addEntry = function (listId, name, action) {
        var list = document.getElementById(listId);
        for (var i = 0; i < list.children.length; ++i)
            if (list.children[i].textContent === name) return;
        var entry = document.createElement('button');
        entry.textContent = name;
        entry.addEventListener('click', function () {
            for (var j = 0; j < list.children.length; ++j)
                list.children[j].setAttribute('aria-pressed', 'false');
            entry.setAttribute('aria-pressed', 'true');
            action(name);
        });
        list.appendChild(entry);
    };

    // Ctrl+S saves, from anywhere in the page, once every key typed before it is in the text.
    Editor.onSave = null;
    document.addEventListener('keydown', function (e) {
        if (!e.ctrlKey || (e.key !== 's' && e.key !== 'S')) return;
        e.preventDefault();
        if (typeof Editor.onSave === 'function') Editor.onSave();
    });

    window.Editor = Editor;
})();
