import com.quorvale.engine.AssetRouter;

import java.io.ByteArrayInputStream;
import java.io.FileNotFoundException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The activity's request routing, case by case, against a few assets held in memory: what the
 * WebView gets for the page's own requests, and what never reaches the package's files.
 * Usage: java AssetRouterTest (exit 1 on a failure, each named).
 */
public final class AssetRouterTest {
    private static final String O = AssetRouter.ORIGIN;

    // method, URL, expected status (0: not the app's, left to the WebView), MIME type, body
    private static final String[][] CASES = {
        {"GET", O + "/", "200", "text/html", "<html>"},  // the start page
        {"GET", O + "/index.html?v=2#top", "200", "text/html", "<html>"},  // query and fragment
        {"GET", O + "/index.wasm", "200", "application/wasm", "\0asm"},  // streaming compile
        {"GET", O + "/index.data", "200", "application/octet-stream", "DATA"},
        {"GET", O + "/icons/icon-192.png", "200", "image/png", "PNG"},
        {"GET", O + "/manifest.webmanifest", "200", "application/manifest+json", "{}"},
        {"HEAD", O + "/index.js", "200", "text/javascript", ""},
        {"GET", O + "/missing.js", "404", "text/plain", null},
        {"GET", O + "/icons/", "404", "text/plain", null},  // a folder is no file
        {"GET", O + "/../AndroidManifest.xml", "404", "text/plain", null},
        {"GET", O + "/icons/../../classes.dex", "404", "text/plain", null},
        {"GET", O + "/%2e%2e/classes.dex", "404", "text/plain", null},  // decoded first
        {"GET", O + "//index.html", "404", "text/plain", null},
        {"POST", O + "/index.html", "405", "text/plain", null},
        {"GET", "http://appassets.androidplatform.net/index.html", "0", null, null},  // not https
        {"GET", O + ":8443/index.html", "0", null, null},
        {"GET", "https://example.com/index.html", "0", null, null},
        {"GET", "https://appassets.androidplatform.net.example.com/", "0", null, null},
        {"GET", "not a url", "0", null, null},
    };

    public static void main(String[] args) throws Exception {
        final List<String> opened = new ArrayList<String>();
        final AssetRouter router = new AssetRouter(path -> {
            opened.add(path);
            final String body;
            switch (path) {
                case "index.html": body = "<html>"; break;
                case "index.js": body = "game();"; break;
                case "index.wasm": body = "\0asm"; break;
                case "index.data": body = "DATA"; break;
                case "icons/icon-192.png": body = "PNG"; break;
                case "manifest.webmanifest": body = "{}"; break;
                default: throw new FileNotFoundException(path);
            }
            return new ByteArrayInputStream(body.getBytes(StandardCharsets.UTF_8));
        });
        int failures = 0;
        for (String[] c : CASES) {
            final String what = c[0] + " " + c[1];
            final AssetRouter.Answer a = router.route(c[0], c[1]);
            final int status = a == null ? 0 : a.status;
            String problem = null;
            if (status != Integer.parseInt(c[2])) {
                problem = "status " + status + ", not " + c[2];
            } else if (a != null && !a.mime.equals(c[3])) {
                problem = "type " + a.mime + ", not " + c[3];
            } else if (a != null && c[4] != null && !read(a.body).equals(c[4])) {
                problem = "another body";
            } else if (a != null && a.reason.isEmpty()) {
                problem = "no reason phrase (WebResourceResponse refuses one)";
            }
            System.out.println((problem == null ? "ok - " : "not ok - ") + what
                               + (problem == null ? "" : ": " + problem));
            if (problem != null) failures++;
        }
        for (String path : opened) {
            if (path.contains("..") || path.startsWith("/") || path.isEmpty()) {
                System.out.println("not ok - the assets were asked for \"" + path + "\"");
                failures++;
            }
        }
        System.out.println(failures == 0 ? "all routing cases passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }

    private static String read(InputStream in) throws Exception {
        return new String(in.readAllBytes(), StandardCharsets.UTF_8);
    }
}
