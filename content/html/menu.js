// Keyboard navigation shared by every menu page: Up/Down move between buttons, Enter/Space
// and Tab stay native, Escape runs the page's Menu.onEscape. The first button gets focus on
// load. <body data-hud> turns focus-on-load and the arrow keys off: the HUD receives every
// game key, and Space, Enter or the arrows must never press one of its buttons.
(function () {
    'use strict';

    var Menu = {
        onEscape: null,
        // True once the player chose a focus himself (keys or mouse): pages then leave it alone.
        userFocused: false
    };

    function isVisible(el) {
        return el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
    }

    Menu.items = function () {
        var all = document.querySelectorAll('button, [data-nav]');
        var out = [];
        for (var i = 0; i < all.length; i++) {
            if (!all[i].disabled && isVisible(all[i])) out.push(all[i]);
        }
        return out;
    };

    Menu.focusFirst = function () {
        var items = Menu.items();
        if (items.length) items[0].focus();
    };

    // Focus el unless the player already put the focus somewhere himself.
    Menu.offerFocus = function (el) {
        if (!Menu.userFocused && el) el.focus();
    };

    Menu.bind = function (id, action) {
        var el = document.getElementById(id);
        el.addEventListener('click', function () {
            if (!el.disabled) action();
        });
        return el;
    };

    Menu.setEnabled = function (id, enabled) {
        var el = document.getElementById(id);
        var hadFocus = document.activeElement === el;
        el.disabled = !enabled;
        // A disabled button drops focus to <body>, where the arrow keys would start over.
        if (hadFocus && !enabled) Menu.focusFirst();
    };

    // Calls fn of the frame named name. Directly when the frame's window is reachable; when it
    // is not (separate origins for file pages), by message: see frame.js.
    Menu.callFrame = function (name, fn, args) {
        var w = window.frames[name];
        if (!w) return;
        try {
            w[fn].apply(w, args || []);
        } catch (err) {
            w.postMessage({ tarvok: 'call', fn: fn, args: args || [] }, '*');
        }
    };

    Menu.escape = function () {
        if (typeof Menu.onEscape === 'function') Menu.onEscape();
    };

    function move(step) {
        var items = Menu.items();
        if (!items.length) return;
        var at = items.indexOf(document.activeElement);
        var next = at < 0 ? (step > 0 ? 0 : items.length - 1)
                          : (at + step + items.length) % items.length;
        items[next].focus();
    }

    document.addEventListener('keydown', function (e) {
        var t = e.target;
        if (t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA')) return;
        if (document.body.hasAttribute('data-hud') && e.key !== 'Escape' && e.key !== 'Esc') return;
        switch (e.key) {
        case 'ArrowDown': case 'Down':
            Menu.userFocused = true; move(1); e.preventDefault(); break;
        case 'ArrowUp': case 'Up':
            Menu.userFocused = true; move(-1); e.preventDefault(); break;
        case 'Home': case 'End':
            var items = Menu.items();
            if (items.length) {
                Menu.userFocused = true;
                items[e.key === 'Home' ? 0 : items.length - 1].focus();
                e.preventDefault();
            }
            break;
        case 'Tab':
            Menu.userFocused = true; break;
        case 'Escape': case 'Esc':
            if (typeof Menu.onEscape === 'function') { e.preventDefault(); Menu.escape(); }
            break;
        }
    });

    document.addEventListener('focusin', function (e) {
        if (e.target && e.target.classList) e.target.classList.add('is-focused');
    });
    document.addEventListener('focusout', function (e) {
        if (e.target && e.target.classList) e.target.classList.remove('is-focused');
    });

    document.addEventListener('mousedown', function (e) {
        if (e.target && e.target.closest && e.target.closest('button, [data-nav]')) Menu.userFocused = true;
    });

    // Frames (chat) report an Escape pressed while they hold the focus.
    window.addEventListener('message', function (e) {
        if (e.data && e.data.tarvok === 'escape') Menu.escape();
    });

    function start() {
        if (!document.body.hasAttribute('data-hud')) Menu.focusFirst();
    }
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', start);
    else start();

    window.Menu = Menu;
})();
