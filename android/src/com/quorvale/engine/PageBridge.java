package com.quorvale.engine;

import android.app.Activity;
import android.content.Context;
import android.os.Vibrator;
import android.webkit.JavascriptInterface;

/**
 * What the page cannot do itself, as window.qvAndroid. The WebView calls these on a thread of
 * its own, so anything that touches the activity goes through its UI thread.
 */
final class PageBridge {
    private static final int LONGEST_BUZZ_MS = 1000;

    private final Activity activity;
    private final Vibrator vibrator;  // null on a device without one

    PageBridge(Activity activity) {
        this.activity = activity;
        this.vibrator = (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
    }

    /** The game's hit buzz, in milliseconds. */
    @JavascriptInterface
    public void vibrate(int milliseconds) {
        if (vibrator == null || !vibrator.hasVibrator() || milliseconds <= 0) return;
        vibrator.vibrate(Math.min(milliseconds, LONGEST_BUZZ_MS));
    }

    /** The game's Exit: the activity closes. */
    @JavascriptInterface
    public void leave() {
        activity.runOnUiThread(new Runnable() {
            @Override
            public void run() {
                activity.finish();
            }
        });
    }
}
