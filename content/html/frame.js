// Shared by the HUD and chat frames: lets the parent page call this frame's functions by
// message when it cannot reach the frame's window directly, and hands an Escape pressed while
// the frame holds the focus to the parent page.
(function () {
    'use strict';
    var Frame = { exported: [] };

    Frame.toParent = function (message) {
        if (window.parent && window.parent !== window) window.parent.postMessage(message, '*');
    };

    // Gives the keyboard back to the parent page (its Escape handling lives there).
    Frame.releaseFocus = function () {
        if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
        try { if (window.parent && window.parent !== window) window.parent.focus(); } catch (e) { /* best effort */ }
    };

    window.addEventListener('message', function (e) {
        var d = e.data;
        if (!d || d.tarvok !== 'call' || Frame.exported.indexOf(d.fn) < 0) return;
        window[d.fn].apply(window, d.args || []);
    });

    document.addEventListener('keydown', function (e) {
        if (e.defaultPrevented) return;
        if (e.key === 'Escape' || e.key === 'Esc') {
            e.preventDefault();
            Frame.releaseFocus();
            Frame.toParent({ tarvok: 'escape' });
        }
    });

    window.Frame = Frame;
})();
