/*
 * Serves a configuration file over HTTP and collects posted JSON lines, dropping repeats by id.
 * Start reads the ids of earlier runs, registers the routes, binds the port and only then launches
 * the listening thread. Posted bodies go through Receive, which updates the seen ids, the output
 * file, the in-memory list and the counters under one mutex; the getters take the same mutex. Stop
 * ends the listening loop and joins its thread, and the destructor calls it, so the handlers'
 * plain pointer to the object stays valid while they run.
 */
#include "tools/server/CollectorServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace tools {
namespace fs = std::filesystem;

namespace {

// Each name is both a route and the stem of a .jsonl file. Start and LoadSeen loop over this list,
// so a name added here gets its route and has its old ids reloaded.
const char* const STREAMS[] = {"analytics", "attribution"};

} // namespace

CollectorServer::CollectorServer(Options o) : options(std::move(o)) {}

CollectorServer::~CollectorServer() {
    Stop();
}

std::unique_ptr<CollectorServer> CollectorServer::Start(Options options, std::string& error) {
    std::unique_ptr<CollectorServer> s(new CollectorServer(std::move(options)));
    std::error_code ec;
    if (!s->options.outDir.empty()) {
        fs::create_directories(s->options.outDir, ec);
        if (ec) {
            error = "cannot make " + s->options.outDir.string() + ": " + ec.message();
            return nullptr;
        }
    }
    // Runs before the listening thread exists, which is why LoadSeen can fill the set without the
    // mutex.
    s->LoadSeen();
    s->server = std::make_unique<httplib::Server>();
    httplib::Server& http = *s->server;
    http.set_payload_max_length(s->options.maxBodyBytes);
    // The handlers keep this raw pointer. Returning the unique_ptr moves only the ownership, not
    // the object, so the address stays right.
    CollectorServer* self = s.get();
    http.Get("/remote-config", [self](const httplib::Request&, httplib::Response& res) {
        {
            // The lock covers the counter alone, so reading and sending the file does not hold up
            // event posts.
            std::lock_guard lock(self->mutex);
            ++self->counts.configRequests;
        }
        std::ifstream in(self->options.configFile, std::ios::binary);
        if (!in) {
            res.status = 404;
            res.set_content("no remote-config file\n", "text/plain");
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        res.set_content(text.str(), "application/json");
        if (self->options.print) {
            self->options.print("remote-config: served " + self->options.configFile.string());
        }
    });
    for (const char* stream : STREAMS) {
        std::string name = stream;
        http.Post("/" + name, [self, name](const httplib::Request& req, httplib::Response& res) {
            std::string reply;
            self->Receive(name, req.body, reply);
            res.set_content(reply, "application/json");
        });
    }
    // bind_to_any_port returns the chosen port or a negative value on failure, while a failed
    // fixed bind leaves port at its initial 0. The single check for port <= 0 below catches both.
    if (s->options.port == 0) {
        s->port = http.bind_to_any_port(s->options.host);
    } else if (http.bind_to_port(s->options.host, s->options.port)) {
        s->port = s->options.port;
    }
    if (s->port <= 0) {
        error = "cannot listen on " + s->options.host + ":" + std::to_string(s->options.port);
        return nullptr;
    }
    // The port is already bound here, so bind failures reach the caller through error and Url() is
    // right as soon as Start returns.
    s->thread = std::thread([self] { self->server->listen_after_bind(); });
    return s;
}

// May be called more than once: after the join the thread is no longer joinable, so a later call,
// such as the destructor's, does nothing. The wait for the loop to begin is bounded at 2000 sleeps
// of 1 ms, about two seconds.
void CollectorServer::Stop() {
    if (server && thread.joinable()) {
        // A stop that comes before the listening loop has begun is lost: wait for it first.
        for (int i = 0; i < 2000 && !server->is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        server->stop();
    }
    if (thread.joinable()) {
        thread.join();
    }
}

std::string CollectorServer::Url() const {
    return "http://" + options.host + ":" + std::to_string(port);
}

void CollectorServer::LoadSeen() {
    for (const char* stream : STREAMS) {
        std::ifstream in(options.outDir / (std::string(stream) + ".jsonl"));
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, a blank or cut-off line parses to a discarded value,
            // which is not an object, and is skipped.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (j.is_object() && j.contains("id") && j["id"].is_string()) {
                seen.insert(j["id"].get<std::string>());
            }
        }
    }
}

void CollectorServer::Receive(const std::string& stream, const std::string& body,
                              std::string& reply) {
    std::istringstream lines(body);
    std::string line;
    std::uint64_t accepted = 0, duplicates = 0, rejected = 0;
    // Held for the whole body, so two posts cannot interleave their lines or both accept one id.
    // The print callback runs under it, so it must not call GetCounts or Received, which lock the
    // same non-recursive mutex.
    std::lock_guard lock(mutex);
    std::ofstream out;
    if (!options.outDir.empty()) {
        out.open(options.outDir / (stream + ".jsonl"), std::ios::app | std::ios::binary);
    }
    while (std::getline(lines, line)) {
        if (line.empty()) {
            continue;
        }
        // The ordered type keeps the sender's key order in the file; the copy stored in received
        // is converted to plain json, which sorts its keys.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_object() || !j.contains("id") || !j["id"].is_string() || !j.contains("name") ||
            !j["name"].is_string()) {
            ++rejected;
            continue;
        }
        // insert reports false when the id is already there. Ids a, b, a in a fresh body give
        // accepted 2 and duplicates 1. The set is shared by both streams, so an id accepted on one
        // counts as a repeat on the other.
        if (!seen.insert(j["id"].get<std::string>()).second) {
            ++duplicates;
            continue;
        }
        ++accepted;
        if (out) {
            out << j.dump() << '\n';
        }
        if (options.print) {
            options.print(stream + ": " + j["name"].get<std::string>() + " " +
                          j.value("params", nlohmann::ordered_json::object()).dump());
        }
        received.emplace_back(stream, nlohmann::json(j));
    }
    counts.accepted += accepted;
    counts.duplicates += duplicates;
    counts.rejected += rejected;
    reply =
        nlohmann::json{{"accepted", accepted}, {"duplicates", duplicates}, {"rejected", rejected}}
            .dump();
}

CollectorServer::Counts CollectorServer::GetCounts() const {
    std::lock_guard lock(mutex);
    return counts;
}

std::vector<nlohmann::json> CollectorServer::Received(const std::string& stream) const {
    std::lock_guard lock(mutex);
    std::vector<nlohmann::json> out;
    for (const auto& [s, j] : received) {
        if (s == stream) {
            out.push_back(j);
        }
    }
    return out;
}

} // namespace tools
