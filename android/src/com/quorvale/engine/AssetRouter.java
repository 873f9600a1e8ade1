package com.quorvale.engine;

import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.io.ByteArrayInputStream;
import java.net.URI;
import java.net.URISyntaxException;
import java.nio.charset.Charset;
import java.util.HashMap;
import java.util.Locale;
import java.util.Map;

/**
 * Answers the WebView's requests for the game's page from the package's assets, on an https
 * origin of the app's own: file:// pages may not stream wasm, and a secure origin keeps
 * IndexedDB and Web Locks. Plain Java, so the same routing runs on a desktop JVM in the tests.
 */
public final class AssetRouter {
    /** The page's origin; the name is reserved for apps' own assets and never reaches a network. */
    public static final String ORIGIN = "https://appassets.androidplatform.net";
    public static final String START_URL = ORIGIN + "/index.html";

    /** Where the bytes come from: the APK's assets, or an unpacked APK on a desktop. */
    public interface Source {
        /** Throws FileNotFoundException when there is no such asset. */
        InputStream open(String path) throws IOException;
    }

    /** What to answer: a status with its reason phrase, a MIME type and the body. */
    public static final class Answer {
        public final int status;
        public final String reason;
        public final String mime;
        public final String encoding;  // null for binary types
        public final Map<String, String> headers;
        public final InputStream body;

        Answer(int status, String reason, String mime, String encoding, InputStream body) {
            this.status = status;
            this.reason = reason;
            this.mime = mime;
            this.encoding = encoding;
            this.body = body;
            this.headers = new HashMap<String, String>();
            // The package is the only copy: nothing to revalidate, nothing to keep either.
            headers.put("Cache-Control", "no-store");
        }
    }

    private static final Charset UTF8 = Charset.forName("UTF-8");
    private static final Map<String, String> TYPES = new HashMap<String, String>();
    static {
        TYPES.put("html", "text/html");
        TYPES.put("js", "text/javascript");
        TYPES.put("mjs", "text/javascript");
        TYPES.put("css", "text/css");
        TYPES.put("json", "application/json");
        TYPES.put("webmanifest", "application/manifest+json");
        TYPES.put("wasm", "application/wasm");  // WebAssembly.instantiateStreaming insists
        TYPES.put("data", "application/octet-stream");
        TYPES.put("png", "image/png");
        TYPES.put("svg", "image/svg+xml");
    }

    private final Source source;

    public AssetRouter(Source source) {
        this.source = source;
    }

    /** The MIME type of an asset by its extension; unknown ones are plain bytes. */
    public static String mimeOf(String path) {
        final int dot = path.lastIndexOf('.');
        final String ext = dot < 0 ? "" : path.substring(dot + 1).toLowerCase(Locale.ROOT);
        final String type = TYPES.get(ext);
        return type != null ? type : "application/octet-stream";
    }

    /** Whether the URL is on the app's origin; anything else is the system browser's to open. */
    public static boolean isOwn(String url) {
        return ownUri(url) != null;
    }

    private static URI ownUri(String url) {
        final URI uri;
        try {
            uri = new URI(url);
        } catch (URISyntaxException e) {
            return null;
        }
        final boolean own = "https".equalsIgnoreCase(uri.getScheme()) && uri.getHost() != null
                            && ORIGIN.equals("https://" + uri.getHost().toLowerCase(Locale.ROOT))
                            && uri.getPort() == -1;
        return own ? uri : null;
    }

    /**
     * The answer to a request, or null for a URL outside the app's origin (the WebView then does
     * what it would anyway; with no network permission that fails).
     */
    public Answer route(String method, String url) {
        final URI uri = ownUri(url);
        if (uri == null) return null;
        if (!"GET".equals(method) && !"HEAD".equals(method)) {
            return text(405, "Method Not Allowed", method + " is not served from the package");
        }
        String path = uri.getPath();  // decoded
        if (path == null || path.isEmpty() || path.equals("/")) path = "/index.html";
        final String asset = path.substring(1);
        for (String part : asset.split("/", -1)) {
            if (part.isEmpty() || part.equals(".") || part.equals("..")
                || part.indexOf('\\') >= 0) {
                return text(404, "Not Found", "not in the package: " + path);
            }
        }
        final InputStream body;
        try {
            body = source.open(asset);
        } catch (FileNotFoundException e) {
            return text(404, "Not Found", "not in the package: " + path);
        } catch (IOException e) {
            return text(500, "Internal Server Error",
                        "cannot read " + path + ": " + e.getMessage());
        }
        final String mime = mimeOf(asset);
        final boolean isText = mime.startsWith("text/") || mime.endsWith("json");
        if ("HEAD".equals(method)) {
            closeQuietly(body);
            return new Answer(200, "OK", mime, isText ? "utf-8" : null,
                              new ByteArrayInputStream(new byte[0]));
        }
        return new Answer(200, "OK", mime, isText ? "utf-8" : null, body);
    }

    private static void closeQuietly(InputStream in) {
        try {
            in.close();
        } catch (IOException ignored) {
            // nothing was read from it
        }
    }

    private static Answer text(int status, String reason, String message) {
        return new Answer(status, reason, "text/plain", "utf-8",
                          new ByteArrayInputStream(message.getBytes(UTF8)));
    }
}
