/*
 * Runs node HTTP servers inside the test process. Their state lives in JavaScript, in
 * Module.webTestServers, and C++ reaches it by index. The constructor starts a server and waits
 * for its port; the other methods then read or change that state, while requests are answered only
 * when the test yields to the event loop.
 */
#include "web/WebTestServer.h"

#include "web/WebEventLoop.h"

#include <emscripten.h>

#include <chrono>
#include <stdexcept>

namespace WebTests {
namespace {

// Returns the state's index at once, while its port is still 0: listen on port 0 lets the system
// pick a free one and reports it in a later turn. States are never removed, so an index stays
// valid.
EM_JS(int, web_test_server_start, (), {
    const http = require("http");
    const state = {port: 0, body: "", status: 200, held: false, waiting: [], requests: 0};
    const head = (response) => response.writeHead(state.status, {"Content-Type": "application/json"});
    state.release = () => { state.held = false; for (const response of state.waiting.splice(0)) response.end(state.body); };
    state.server = http.createServer((request, response) => {
        switch (request.url) {
            case "/":
                ++state.requests;
                if (!state.held) { head(response).end(state.body); return; }
                // Without the flush node would keep the headers back until the first body bytes.
                head(response).flushHeaders();
                // The status is already sent, but the body is read on release: a Serve in between
                // changes only the body.
                state.waiting.push(response);
                return;
            case "/silent": return;
            case "/stall": response.writeHead(200, {"Content-Type": "text/plain"}); response.write("stalled "); return;
            case "/slow-body":
                response.writeHead(200, {"Content-Type": "text/plain"});
                response.write("slow ");
                setTimeout(() => response.end("body"), 400);
                return;
            default: response.writeHead(404).end();
        }
    });
    state.server.listen(0, "127.0.0.1", () => { state.port = state.server.address().port; });
    Module.webTestServers = Module.webTestServers || [];
    return Module.webTestServers.push(state) - 1;
});
EM_JS(int, web_test_server_port, (int id), { return Module.webTestServers[id].port; });
EM_JS(void, web_test_server_serve, (int id, const char* body, int status), {
    const state = Module.webTestServers[id];
    state.body = UTF8ToString(body);
    state.status = status;
});
EM_JS(void, web_test_server_hold, (int id), { Module.webTestServers[id].held = true; });
EM_JS(void, web_test_server_release, (int id), { Module.webTestServers[id].release(); });
EM_JS(int, web_test_server_requests, (int id), { return Module.webTestServers[id].requests; });
EM_JS(void, web_test_server_stop, (int id), {
    const state = Module.webTestServers[id];
    state.server.close();
    state.server.closeAllConnections();  // the silent and stalled ones too
});

}  // namespace

WebTestServer::WebTestServer() : id_(web_test_server_start()) {
    // The condition stores the port as it polls, so port_ is still 0 afterwards only if the five
    // seconds ran out.
    WebEventLoop::RunUntil([this] { return (port_ = web_test_server_port(id_)) != 0; }, std::chrono::seconds(5));
    if (port_ == 0) throw std::runtime_error("the test server did not start");
}

WebTestServer::~WebTestServer() { web_test_server_stop(id_); }

void WebTestServer::Serve(const std::string& body, int status) { web_test_server_serve(id_, body.c_str(), status); }

void WebTestServer::Hold() { web_test_server_hold(id_); }

void WebTestServer::Release() { web_test_server_release(id_); }

std::string WebTestServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int WebTestServer::requests() const { return web_test_server_requests(id_); }

}  // namespace WebTests
