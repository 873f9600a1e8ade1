# After each link of the page: the service worker, named after a hash of the files it keeps, and
# the files around the page (web app manifest, icons) beside it.
# cmake -DSRC=<web folder> -DOUT=<page folder> -P StampServiceWorker.cmake
file(COPY "${SRC}/manifest.webmanifest" DESTINATION "${OUT}")
file(COPY "${SRC}/icons" DESTINATION "${OUT}")
set(all "")
foreach(f index.html index.js index.wasm index.data manifest.webmanifest icons/icon-192.png
          icons/icon-512.png)
  file(SHA256 "${OUT}/${f}" h)
  string(APPEND all "${h}")
endforeach()
file(SHA256 "${SRC}/sw.js.in" h)
string(APPEND all "${h}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 QV_CACHE_VERSION)
configure_file("${SRC}/sw.js.in" "${OUT}/sw.js" @ONLY)
