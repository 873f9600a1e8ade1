import com.quorvale.engine.AssetRouter;
import com.quorvale.engine.PageScripts;
import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;

import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The activity's request routing on a desktop JVM, for the browser test: the same AssetRouter
 * the package runs, reading the assets out of the built APK itself. The test's browser hands
 * every request for the app's origin here (header X-Qv-Url: the URL the page asked for), as the
 * WebView hands them to shouldInterceptRequest, and sends back what comes back.
 *
 * Usage: java HostRouter APK. Listens on 127.0.0.1 (a free port); prints one JSON line with the
 * port and the activity's scripts, then serves until standard input closes.
 */
public final class HostRouter {
    public static void main(String[] args) throws Exception {
        final ZipFile apk = new ZipFile(args[0]);
        final AssetRouter router = new AssetRouter(new AssetRouter.Source() {
            @Override
            public InputStream open(String path) throws IOException {
                final ZipEntry e = apk.getEntry("assets/" + path);
                if (e == null || e.isDirectory()) throw new FileNotFoundException(path);
                return apk.getInputStream(e);
            }
        });
        final HttpServer server =
            HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 16);
        server.createContext("/", (HttpExchange x) -> {
            try {
                answer(router, x);
            } catch (IOException e) {
                System.err.println("host router: " + e);
            } finally {
                x.close();
            }
        });
        server.start();
        System.out.println("{\"port\":" + server.getAddress().getPort()
                           + ",\"origin\":" + quote(AssetRouter.ORIGIN)
                           + ",\"start\":" + quote(AssetRouter.START_URL)
                           + ",\"interface\":" + quote(PageScripts.INTERFACE)
                           + ",\"paused\":" + quote(PageScripts.PAUSED)
                           + ",\"resumed\":" + quote(PageScripts.RESUMED)
                           + ",\"back\":" + quote(PageScripts.BACK) + "}");
        System.out.flush();
        while (System.in.read() >= 0) {
            // the test keeps this open while it runs
        }
        server.stop(0);
        apk.close();
    }

    private static void answer(AssetRouter router, HttpExchange x) throws IOException {
        final String url = x.getRequestHeaders().getFirst("X-Qv-Url");
        final AssetRouter.Answer a = url == null ? null : router.route(x.getRequestMethod(), url);
        if (a == null) {
            // Not the app's: the WebView would go to the network, which the package may not use.
            x.sendResponseHeaders(502, -1);
            return;
        }
        for (Map.Entry<String, String> h : a.headers.entrySet()) {
            x.getResponseHeaders().set(h.getKey(), h.getValue());
        }
        final String type = a.encoding == null ? a.mime : a.mime + "; charset=" + a.encoding;
        x.getResponseHeaders().set("Content-Type", type);
        x.getResponseHeaders().set("X-Qv-Reason", a.reason);
        if ("HEAD".equals(x.getRequestMethod())) {
            x.sendResponseHeaders(a.status, -1);
            return;
        }
        x.sendResponseHeaders(a.status, 0);
        try (InputStream in = a.body; OutputStream out = x.getResponseBody()) {
            in.transferTo(out);
        }
    }

    private static String quote(String s) {
        final StringBuilder b = new StringBuilder("\"");
        for (char c : s.toCharArray()) {
            if (c == '"' || c == '\\') b.append('\\');
            b.append(c);
        }
        return b.append('"').toString();
    }
}
