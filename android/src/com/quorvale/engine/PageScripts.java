package com.quorvale.engine;

/**
 * What the activity says to the page (web/qv-host.js), kept apart so the desktop tests send the
 * very same lines. Each is safe before the page has loaded: it does nothing then.
 */
public final class PageScripts {
    private PageScripts() {}

    /** The JavaScript interface's name on the page (window.qvAndroid). */
    public static final String INTERFACE = "qvAndroid";

    /** onPause: copy the save to IndexedDB at once and hold the sound; the process may go. */
    public static final String PAUSED = "window.Module && Module.qvHost && Module.qvHost.paused();";
    /** onResume: the sound goes on. */
    public static final String RESUMED =
        "window.Module && Module.qvHost && Module.qvHost.resumed();";
    /** The Back key: true when the game took it (closed a panel, paused, asked to leave). */
    public static final String BACK =
        "!!(window.Module && Module.qvHost && Module.qvHost.back());";
}
