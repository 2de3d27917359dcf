"""Serves the built page on 127.0.0.1 and prints its address.
    serve.py SITE_FOLDER [PORT]     (port 0 picks a free one)"""
import contextlib
import functools
import http.server
import os
import re
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass

    policy = ""

    def end_headers(self):
        # The browser asks each time; the service worker keeps the copy for offline use.
        self.send_header("Cache-Control", "no-cache")
        # The page's own policy, also for its worker (which a page's <meta> does not reach).
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        super().end_headers()


def page_policy(folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        found = re.search(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', f.read())
    return found.group(1) if found else ""


def server(folder, port=0):
    handler = type("PageHandler", (Handler,), {"policy": page_policy(folder)})
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(handler, directory=folder))


@contextlib.contextmanager
def serving(folder):
    """Serves `folder` in the background; yields the page's address."""
    s = server(folder)
    threading.Thread(target=s.serve_forever, daemon=True).start()
    try:
        yield "http://127.0.0.1:%d/" % s.server_address[1]
    finally:
        s.shutdown()
        s.server_close()


if __name__ == "__main__":
    s = server(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
    print("Tintwright page: http://127.0.0.1:%d/   (Ctrl+C stops it)" % s.server_address[1], flush=True)
    try:
        s.serve_forever()
    except KeyboardInterrupt:
        pass
