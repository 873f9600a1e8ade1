package com.quorvale.engine;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.view.View;
import android.view.WindowManager;
import android.webkit.ValueCallback;
import android.webkit.WebResourceRequest;
import android.webkit.WebResourceResponse;
import android.webkit.WebSettings;
import android.webkit.WebView;
import android.webkit.WebViewClient;

import java.io.IOException;
import java.io.InputStream;
import java.lang.reflect.InvocationHandler;
import java.lang.reflect.Method;
import java.lang.reflect.Proxy;

/**
 * The game's host activity: the browser build full screen in a WebView, its files served from
 * the package's assets (AssetRouter), and the phone's vibrator, Back key and lifecycle handed to
 * the page (PageBridge, PageScripts).
 */
public class PlayerActivity extends Activity {
    /** The running activity, from which the game's intents are started. */
    public static Activity currentActivity;

    private static final int IMMERSIVE = View.SYSTEM_UI_FLAG_LAYOUT_STABLE
                                         | View.SYSTEM_UI_FLAG_LAYOUT_HIDE_NAVIGATION
                                         | View.SYSTEM_UI_FLAG_LAYOUT_FULLSCREEN
                                         | View.SYSTEM_UI_FLAG_HIDE_NAVIGATION
                                         | View.SYSTEM_UI_FLAG_FULLSCREEN
                                         | View.SYSTEM_UI_FLAG_IMMERSIVE_STICKY;

    private WebView web;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        currentActivity = this;
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON
                             | WindowManager.LayoutParams.FLAG_FULLSCREEN);
        web = new WebView(this);
        final WebSettings s = web.getSettings();
        s.setJavaScriptEnabled(true);
        s.setDomStorageEnabled(true);  // with JavaScript, this also keeps IndexedDB: the save
        s.setMediaPlaybackRequiresUserGesture(false);  // the menu's music starts by itself
        s.setAllowFileAccess(false);
        s.setAllowContentAccess(false);
        s.setSupportZoom(false);
        web.addJavascriptInterface(new PageBridge(this), PageScripts.INTERFACE);
        final AssetRouter router = new AssetRouter(new AssetRouter.Source() {
            @Override
            public InputStream open(String path) throws IOException {
                return getAssets().open(path);
            }
        });
        web.setWebViewClient(new WebViewClient() {
            @Override
            public WebResourceResponse shouldInterceptRequest(WebView view, WebResourceRequest r) {
                final AssetRouter.Answer a = router.route(r.getMethod(), r.getUrl().toString());
                if (a == null) return null;
                return new WebResourceResponse(a.mime, a.encoding, a.status, a.reason, a.headers,
                                               a.body);
            }

            // The game's links (rating, more games) open in the system's browser: in the
            // WebView they would take the game's place, and the package has no network anyway.
            @Override
            public boolean shouldOverrideUrlLoading(WebView view, String url) {
                if (AssetRouter.isOwn(url)) return false;
                try {
                    startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
                } catch (ActivityNotFoundException e) {
                    // nothing on the phone opens it: the game stays as it is
                }
                return true;
            }
        });
        setContentView(web);
        registerBackCallback();
        web.loadUrl(AssetRouter.START_URL);
    }

    @Override
    protected void onPause() {
        web.evaluateJavascript(PageScripts.PAUSED, null);
        web.onPause();
        super.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        web.onResume();
        web.evaluateJavascript(PageScripts.RESUMED, null);
        hideSystemBars();
    }

    @Override
    public void onWindowFocusChanged(boolean hasFocus) {
        super.onWindowFocusChanged(hasFocus);
        if (hasFocus) hideSystemBars();  // the bars come back after a swipe or a dialog
    }

    @Override
    public void onBackPressed() {
        handBackToGame();
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        web.destroy();
        super.onDestroy();
    }

    private void hideSystemBars() {
        getWindow().getDecorView().setSystemUiVisibility(IMMERSIVE);
    }

    /** The game's Back first; when nothing on its screen takes it, the app goes to the back. */
    private void handBackToGame() {
        web.evaluateJavascript(PageScripts.BACK, new ValueCallback<String>() {
            @Override
            public void onReceiveValue(String taken) {
                if (!"true".equals(taken)) moveTaskToBack(true);
            }
        });
    }

    /**
     * Android 13 and later deliver Back through OnBackInvokedCallback where an app opts in;
     * registered by reflection, since this package is compiled against an older API.
     */
    private void registerBackCallback() {
        if (Build.VERSION.SDK_INT < 33) return;
        try {
            final Object dispatcher =
                Activity.class.getMethod("getOnBackInvokedDispatcher").invoke(this);
            final Class<?> callback = Class.forName("android.window.OnBackInvokedCallback");
            final Object proxy = Proxy.newProxyInstance(
                callback.getClassLoader(), new Class<?>[] {callback}, new InvocationHandler() {
                    @Override
                    public Object invoke(Object self, Method m, Object[] args) {
                        if ("onBackInvoked".equals(m.getName())) handBackToGame();
                        if ("hashCode".equals(m.getName())) return System.identityHashCode(self);
                        if ("equals".equals(m.getName())) return self == args[0];
                        if ("toString".equals(m.getName())) return "QuorvaleBack";
                        return null;
                    }
                });
            dispatcher.getClass()
                .getMethod("registerOnBackInvokedCallback", int.class, callback)
                .invoke(dispatcher, 0 /* PRIORITY_DEFAULT */, proxy);
        } catch (ReflectiveOperationException e) {
            // onBackPressed still comes on these versions without the opt-in
        }
    }
}
