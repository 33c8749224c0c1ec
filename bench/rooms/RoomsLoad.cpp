// Load generator for swingshot-rooms. Starts its own server on 127.0.0.1 (pinned to one core),
// connects N clients, pairs them by random matchmaking into N/2 rooms, and has each
// send K remote calls per second to all (itself included, which gives the round trip) for a fixed
// time. Reports round-trip percentiles, messages per second in and out of the server, server CPU
// and peak memory, and join latency. --idle N instead measures the memory of N idle connections.
// --procs P splits the clients over P generator processes, each pinned to its own core from
// --load-core on, so that with several nodes the generator is never the limit; they meet at every
// phase through pipes and the first process sums their figures. The clients are lean raw-socket
// ones (WireClients) unless --client engine asks for the game's own network client, which costs
// several times more per message and so measures itself as much as the server. --standalone yes
// with --nodes N starts N servers that know nothing of each other instead of a region: the same
// load on the same cores without Redis, so what the machine costs shows apart from the region.
// --server-time-slice-us US starts every server with --time-slice-us US.
// Every phase is bounded in time; all traffic stays on 127.0.0.1.
#include <sched.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <queue>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "WireClients.h"
#include "engine/core/Log.h"
#include "engine/net/RoomServiceListener.h"
#include "engine/netclient/NetworkRoomService.h"
#include "engine/netclient/WsClient.h"

namespace {

using SteadyClock = std::chrono::steady_clock;
const SteadyClock::time_point kStart = SteadyClock::now();

int32_t MicrosNow() {
    return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::microseconds>(SteadyClock::now() - kStart).count());
}
// Calls sent and calls received over all threads, for the drain at the end of the traffic.
std::atomic<uint64_t> gSent{0};
std::atomic<uint64_t> gReceived{0};

// Every process this generator started, so that a SIGTERM or SIGINT (a time bound running out)
// stops them by their PIDs instead of leaving them behind.
constexpr int kMaxStarted = 32;
volatile sig_atomic_t gStartedCount = 0;
pid_t gStarted[kMaxStarted];

void NoteStarted(pid_t pid) {
    if (gStartedCount < kMaxStarted) {
        gStarted[gStartedCount] = pid;
        gStartedCount = gStartedCount + 1;
    }
}

void StopStartedAndExit(int) {
    for (int i = 0; i < gStartedCount; ++i) ::kill(gStarted[i], SIGTERM);
    ::_exit(1);
}

double SecondsNow() { return std::chrono::duration<double>(SteadyClock::now() - kStart).count(); }

struct Options {
    int clients = 200;
    double rate = 10;
    double duration = 10;
    int serverCore = 0;
    int threads = 4;
    int idle = 0;
    /// 0: one server on its own. N: a region of N nodes (cores serverCore..serverCore+N-1) and a Redis.
    int nodes = 0;
    /// With `nodes`: that many servers each on its own (no Redis, no redirects), to tell what the
    /// machine costs a region from what the region costs itself.
    bool standalone = false;
    /// The scheduler time slice every server asks for, microseconds (0: the kernel's default).
    int serverTimeSliceUs = 0;
    /// Generator processes (0: the clients run in this process, on every core not given to a server).
    int procs = 0;
    /// The first core of the generator processes (-1: the core after Redis's).
    int loadCore = -1;
    /// The clients: lean raw-socket ones (cheap, so the generator is never the limit), or the
    /// game's own network client ("engine").
    bool wire = true;
    /// The lean clients' traffic tick, microseconds.
    int tickUs = 250;
    std::string server = SWINGSHOT_BINARY_DIR "/server/swingshot-rooms";
};

/// A process's utime + stime in seconds.
double CpuSecondsOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(in)), {});
    std::istringstream rest(s.substr(s.rfind(')') + 2));
    std::string field;
    double ut = 0, st = 0;
    for (int i = 3; i <= 15; ++i) {
        rest >> field;
        if (i == 14) ut = std::stod(field);
        if (i == 15) st = std::stod(field);
    }
    return (ut + st) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// ---- the server process -----------------------------------------------------------------------

struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string log;

    /// `region` adds the flags of a node of a region (empty: a server on its own).
    void Start(const Options& o, int core, const std::vector<std::string>& region) {
        static int counter = 0;
        log = "/tmp/swingshot-rooms-load-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".log";
        std::vector<std::string> args = {o.server,      "--bind",       "127.0.0.1",   "--port", "0", "--log-level",
                                         "info",        "--rate-limit", "100",         "--rate-burst", "200"};
        args.insert(args.end(), region.begin(), region.end());
        if (o.serverTimeSliceUs > 0) {
            args.insert(args.end(), {"--time-slice-us", std::to_string(o.serverTimeSliceUs)});
        }
        pid = ::fork();
        if (pid == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            ::sched_setaffinity(0, sizeof set, &set);
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // The server derives its connection limit from the descriptor limit it inherits.
            ::execv(o.server.c_str(), argv.data());
            std::perror("exec swingshot-rooms");
            ::_exit(127);
        }
        NoteStarted(pid);
        const auto deadline = SteadyClock::now() + std::chrono::seconds(10);
        while (port == 0 && SteadyClock::now() < deadline) {
            std::ifstream in(log);
            std::string line;
            while (std::getline(in, line)) {
                auto j = nlohmann::json::parse(line, nullptr, false);
                if (!j.is_discarded() && j.value("event", "") == "listening") port = j["port"];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (port == 0) throw std::runtime_error("the server did not start; see " + log);
    }
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
        std::remove(log.c_str());
    }
    double CpuSeconds() const { return CpuSecondsOf(pid); }
    /// A line of /proc/pid/status in KiB ("VmHWM", "VmRSS").
    long StatusKiB(const std::string& key) const {
        std::ifstream in("/proc/" + std::to_string(pid) + "/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
        }
        return -1;
    }
    long Metric(const std::string& name) const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(fd);
            return -1;
        }
        const std::string req = "GET /metrics HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        (void)!::write(fd, req.data(), req.size());
        std::string out;
        char buf[8192];
        for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        ::close(fd);
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(name + " ", 0) == 0) return std::stol(line.substr(name.size() + 1));
        }
        return -1;
    }
};

/// The region's Redis for --nodes: no persistence, a free port, stopped by its PID.
struct Redis {
    pid_t pid = -1;
    int port = 0;

    void Start(int core) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        ::close(fd);
        port = ntohs(a.sin_port);
        pid = ::fork();
        if (pid == 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            ::sched_setaffinity(0, sizeof set, &set);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            const std::string p = std::to_string(port);
            ::execl("/usr/bin/redis-server", "redis-server", "--port", p.c_str(), "--bind", "127.0.0.1", "--save", "",
                    "--appendonly", "no", nullptr);
            std::perror("exec redis-server");
            ::_exit(127);
        }
        NoteStarted(pid);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
    /// Redis's own count of script runs and their mean time (INFO commandstats), {calls, usec per call}.
    std::pair<long, double> Scripts() const {
        const std::string cmd = "redis-cli -p " + std::to_string(port) + " info commandstats";
        FILE* f = ::popen(cmd.c_str(), "r");
        if (!f) return {-1, -1};
        char line[512];
        std::pair<long, double> out{0, 0};
        while (std::fgets(line, sizeof line, f)) {
            long calls = 0;
            double per = 0;
            if (std::sscanf(line, "cmdstat_eval:calls=%ld,usec=%*[0-9],usec_per_call=%lf", &calls, &per) == 2) {
                out = {calls, per};
            }
        }
        ::pclose(f);
        return out;
    }
};

// ---- one simulated player ---------------------------------------------------------------------

constexpr int32_t kObject = 1;

struct Player : engine::RoomServiceListener, engine::NetworkObjectHandler {
    std::unique_ptr<engine::NetworkRoomService> service;
    double joinRequested = 0;
    double joinLatency = -1;
    bool failed = false;
    std::string failure;
    std::vector<float>* rtts = nullptr;
    uint64_t received = 0;
    uint64_t sent = 0;

    void OnJoinedRoom() override { joinLatency = SecondsNow() - joinRequested; }
    void OnDisconnected(engine::DisconnectCause c) override {
        failed = true;
        failure = engine::ToString(c);
    }
    void OnJoinRandomFailed(int, const std::string& m) override {
        failed = true;
        failure = m;
    }
    void OnRemoteCall(const std::string&, const std::vector<engine::NetValue>& args, int sender) override {
        ++received;
        gReceived.fetch_add(1, std::memory_order_relaxed);
        if (sender == service->LocalPlayer().actorNumber && !args.empty()) {
            if (const auto* t = std::get_if<int32_t>(&args[0])) rtts->push_back((MicrosNow() - *t) / 1000.0f);
        }
    }
};

struct Shard {
    std::shared_ptr<engine::NetReactor> reactor = std::make_shared<engine::NetReactor>();
    std::vector<std::unique_ptr<Player>> players;
    std::vector<float> rtts;
    std::string error;

    void Pump(int ms) {
        reactor->RunFor(ms);
        for (auto& p : players) p->service->Poll();
    }
    template <typename Pred>
    bool PumpUntil(Pred done, double seconds) {
        const double end = SecondsNow() + seconds;
        while (SecondsNow() < end) {
            Pump(2);
            if (done()) return true;
        }
        return done();
    }
    bool All(bool (*pred)(const Player&)) const {
        for (auto& p : players) {
            if (!pred(*p)) return false;
        }
        return true;
    }
};

float Percentile(std::vector<float>& v, double q) {
    if (v.empty()) return -1;
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

// ---- generator processes ----------------------------------------------------------------------

void WriteAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("generator pipe: write failed");
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void ReadAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("generator pipe: a generator process ended early");
        p += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteFloats(int fd, const std::vector<float>& v) {
    const uint64_t n = v.size();
    WriteAll(fd, &n, sizeof n);
    WriteAll(fd, v.data(), n * sizeof(float));
}

std::vector<float> ReadFloats(int fd) {
    uint64_t n = 0;
    ReadAll(fd, &n, sizeof n);
    std::vector<float> v(n);
    ReadAll(fd, v.data(), n * sizeof(float));
    return v;
}

/// What one generator process hands back at the end.
struct Tally {
    /// The lean clients' traffic ticks: how late each one started, ms.
    std::vector<float> rtts, joins, lateTicks;
    uint64_t sent = 0, received = 0, failures = 0;
    std::string error;
};

Tally Collect(const std::vector<Shard>& shards, const std::vector<std::unique_ptr<roomsload::WireClients>>& wires) {
    Tally t;
    for (const auto& w : wires) {
        t.rtts.insert(t.rtts.end(), w->roundTrips().begin(), w->roundTrips().end());
        const std::vector<float> joins = w->JoinLatencies();
        t.joins.insert(t.joins.end(), joins.begin(), joins.end());
        t.lateTicks.insert(t.lateTicks.end(), w->lateTicks().begin(), w->lateTicks().end());
        t.sent += w->sent();
        t.received += w->received();
        t.failures += w->failures();
        if (!w->error().empty()) t.error = w->error();
    }
    for (const auto& s : shards) {
        t.rtts.insert(t.rtts.end(), s.rtts.begin(), s.rtts.end());
        if (!s.error.empty()) t.error = s.error;
        for (const auto& p : s.players) {
            if (p->joinLatency >= 0) t.joins.push_back(static_cast<float>(p->joinLatency * 1000));
            t.sent += p->sent;
            t.received += p->received;
            t.failures += p->failed ? 1 : 0;
        }
    }
    return t;
}

void Merge(Tally& into, Tally&& t) {
    into.rtts.insert(into.rtts.end(), t.rtts.begin(), t.rtts.end());
    into.joins.insert(into.joins.end(), t.joins.begin(), t.joins.end());
    into.lateTicks.insert(into.lateTicks.end(), t.lateTicks.begin(), t.lateTicks.end());
    into.sent += t.sent;
    into.received += t.received;
    into.failures += t.failures;
    if (!t.error.empty()) into.error = t.error;
}

/// A generator process seen from the first one: it says when it reached a phase boundary and waits
/// to be let through, so that every process passes each boundary together.
struct Proc {
    pid_t pid = -1;
    int up = -1;    // child -> parent: one byte per boundary reached, then its tally
    int down = -1;  // parent -> child: one byte per boundary passed

    void Arrived() const {
        char b = 0;
        ReadAll(up, &b, 1);
    }
    void Release() const {
        const char b = 1;
        WriteAll(down, &b, 1);
    }
    Tally ReadTally() const {
        Tally t;
        t.rtts = ReadFloats(up);
        t.joins = ReadFloats(up);
        t.lateTicks = ReadFloats(up);
        uint64_t counts[3];
        ReadAll(up, counts, sizeof counts);
        t.sent = counts[0];
        t.received = counts[1];
        t.failures = counts[2];
        uint64_t len = 0;
        ReadAll(up, &len, sizeof len);
        t.error.resize(len);
        ReadAll(up, t.error.data(), len);
        return t;
    }
    void Stop() {
        if (pid <= 0) return;
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

void Pin(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    ::sched_setaffinity(0, sizeof set, &set);
}

const char* kUsage =
    "usage: swingshot_rooms_load [--clients N] [--rate CALLS_PER_S] [--duration S] [--server-core C]\n"
    "                            [--threads T] [--idle N] [--nodes N] [--procs P] [--load-core C]\n"
    "                            [--server PATH] [--client wire|engine] [--tick-us US]\n"
    "                            [--standalone yes|no] [--server-time-slice-us US]\n";

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc) {
            std::cerr << kUsage;
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--clients") o.clients = std::stoi(v);
        else if (a == "--rate") o.rate = std::stod(v);
        else if (a == "--duration") o.duration = std::stod(v);
        else if (a == "--server-core") o.serverCore = std::stoi(v);
        else if (a == "--threads") o.threads = std::stoi(v);
        else if (a == "--idle") o.idle = std::stoi(v);
        else if (a == "--server") o.server = v;
        else if (a == "--nodes") o.nodes = std::stoi(v);
        else if (a == "--standalone") {
            if (v != "yes" && v != "no") {
                std::cerr << "--standalone is yes or no, not " << v << "\n";
                return 2;
            }
            o.standalone = v == "yes";
        }
        else if (a == "--procs") o.procs = std::stoi(v);
        else if (a == "--load-core") o.loadCore = std::stoi(v);
        else if (a == "--client") {
            if (v != "wire" && v != "engine") {
                std::cerr << "--client is wire or engine, not " << v << "\n";
                return 2;
            }
            o.wire = v == "wire";
        }
        else if (a == "--tick-us") o.tickUs = std::stoi(v);
        else if (a == "--server-time-slice-us") o.serverTimeSliceUs = std::stoi(v);
        else {
            std::cerr << "unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    if (o.clients < 2 || o.clients > 12000 || o.clients % 2 || o.rate <= 0 || o.rate > 50 || o.duration <= 0 ||
        o.duration > 120 || o.threads < 1 || o.threads > 16 || o.idle < 0 || o.idle > 15000 || o.nodes < 0 ||
        o.nodes > 8 || o.procs < 0 || o.procs > 12 || (o.procs > 0 && o.idle > 0) ||
        o.clients < 2 * std::max(1, o.procs) || o.tickUs < 50 || o.tickUs > 20000) {
        std::cerr << "out of bounds: clients even 2..12000, rate 0..50, duration 0..120 s, threads 1..16, idle 0..15000,\n"
                     "nodes 0..8, procs 0..12 (not with --idle, at least two clients each), tick-us 50..20000\n";
        return 2;
    }
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    ::signal(SIGTERM, StopStartedAndExit);
    ::signal(SIGINT, StopStartedAndExit);
    rlimit rl{};
    ::getrlimit(RLIMIT_NOFILE, &rl);
    rl.rlim_cur = rl.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &rl);

    // One server, or the nodes of a region each on its own core and Redis on the next.
    const int serverCount = std::max(1, o.nodes);
    const bool region = o.nodes > 0 && !o.standalone;
    Redis redis;
    const std::string secret = "/tmp/swingshot-rooms-load-secret-" + std::to_string(::getpid());
    std::vector<Server> servers(static_cast<size_t>(serverCount));
    if (region) {
        redis.Start(o.serverCore + serverCount);
        std::ofstream(secret) << "load-generator-secret-" << ::getpid() << "\n";
    }
    for (int n = 0; n < serverCount; ++n) {
        std::vector<std::string> args;
        if (region) {
            args = {"--region", "load", "--redis", "127.0.0.1:" + std::to_string(redis.port), "--node-id",
                    "n" + std::to_string(n), "--region-secret-file", secret};
        }
        servers[static_cast<size_t>(n)].Start(o, o.serverCore + n, args);
    }
    Server& server = servers[0];
    auto sum = [&](auto&& f) {
        double total = 0;
        for (auto& sv : servers) total += f(sv);
        return total;
    };
    auto metric = [&](const char* name) {
        return static_cast<long>(sum([&](Server& sv) { return static_cast<double>(sv.Metric(name)); }));
    };
    const int total = o.idle > 0 ? o.idle : o.clients;
    // The clients this process runs: all of them, or with --procs none here and a share in each child.
    int first = 0;
    int count = total;
    std::vector<Proc> procs;
    const Proc* self = nullptr;
    Proc selfPipes;
    if (o.procs > 0) {
        const int loadCore = o.loadCore >= 0 ? o.loadCore : o.serverCore + serverCount + (region ? 1 : 0);
        count = 0;
        for (int c = 0; c < o.procs; ++c) {
            int up[2], down[2];
            if (::pipe(up) != 0 || ::pipe(down) != 0) throw std::runtime_error("pipe failed");
            const pid_t pid = ::fork();
            if (pid < 0) throw std::runtime_error("fork failed");
            if (pid == 0) {
                // A child leaves stopping to the first process.
                ::signal(SIGTERM, SIG_DFL);
                ::signal(SIGINT, SIG_DFL);
                ::close(up[0]);
                ::close(down[1]);
                for (const Proc& q : procs) {
                    ::close(q.up);
                    ::close(q.down);
                }
                procs.clear();
                Pin(loadCore + c);
                selfPipes = {-1, up[1], down[0]};
                self = &selfPipes;
                first = total * c / o.procs;
                count = total * (c + 1) / o.procs - first;
                break;
            }
            NoteStarted(pid);
            ::close(up[1]);
            ::close(down[0]);
            procs.push_back({pid, up[0], down[1]});
        }
    } else {
        // Keep the clients off the servers' (and Redis's) cores.
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int c = 0; c < static_cast<int>(std::thread::hardware_concurrency()); ++c) {
            if (c < o.serverCore || c > o.serverCore + serverCount) CPU_SET(c, &set);
        }
        ::sched_setaffinity(0, sizeof set, &set);
    }
    const bool coordinator = o.procs > 0 && self == nullptr;
    engine::NetworkClientTuning tuning;
    tuning.connectTimeoutMs = 20000;
    tuning.serverTimeoutMs = 15000;

    std::vector<Shard> shards(static_cast<size_t>(coordinator || o.wire ? 0 : o.threads));
    std::vector<std::unique_ptr<roomsload::WireClients>> wires;
    if (!coordinator && o.wire) {
        std::vector<int> ports;
        for (const Server& sv : servers) ports.push_back(sv.port);
        for (int t = 0; t < o.threads; ++t) {
            const int from = first + count * t / o.threads;
            const int to = first + count * (t + 1) / o.threads;
            wires.push_back(
                std::make_unique<roomsload::WireClients>(ports, from, to - from, std::chrono::microseconds(o.tickUs)));
        }
    }
    for (int i = first; i < first + count && !shards.empty(); ++i) {
        Shard& s = shards[static_cast<size_t>(i % o.threads)];
        auto p = std::make_unique<Player>();
        // The clients spread evenly over the nodes; matchmaking moves them to their room's node.
        engine::RoomServiceSettings settings;
        settings.regionAddresses = {
            {"local", "127.0.0.1:" + std::to_string(servers[static_cast<size_t>(i % serverCount)].port)}};
        p->service = std::make_unique<engine::NetworkRoomService>(settings, s.reactor, tuning);
        p->service->SetPollsReactor(false);
        p->service->SetNickname("load" + std::to_string(i));
        p->service->AddListener(*p);
        p->service->RegisterNetworkObject(kObject, *p);
        p->rtts = &s.rtts;
        s.players.push_back(std::move(p));
    }

    const long rssBefore = server.StatusKiB("VmRSS");
    std::atomic<bool> ok{true};
    // The workers and the main thread meet at each phase boundary; the main thread samples there.
    // With --procs the boundary spans the processes: a child says it arrived and waits to be let
    // through; the first process, alone at its barrier, lets them through once all have arrived.
    auto relay = [&]() noexcept {
        try {
            if (self) {
                const char b = 0;
                WriteAll(self->up, &b, 1);
                char go = 0;
                ReadAll(self->down, &go, 1);
            }
            for (const Proc& q : procs) q.Arrived();
            for (const Proc& q : procs) q.Release();
        } catch (const std::exception& e) {
            std::cerr << "swingshot_rooms_load: " << e.what() << "\n";
            std::_Exit(1);
        }
    };
    std::barrier sync(static_cast<std::ptrdiff_t>(shards.size() + wires.size()) + 1, relay);
    auto worker = [&](Shard& s) {
        // Connect in batches so the listen backlog never overflows.
        for (size_t b = 0; b < s.players.size(); b += 200) {
            for (size_t i = b; i < std::min(s.players.size(), b + 200); ++i) s.players[i]->service->ConnectUsingSettings();
            s.PumpUntil([&] {
                for (size_t i = b; i < std::min(s.players.size(), b + 200); ++i) {
                    if (!s.players[i]->service->IsConnectedAndReady()) return false;
                }
                return true;
            }, 30);
        }
        if (!s.All([](const Player& p) { return p.service->IsConnectedAndReady(); })) {
            s.error = "not every client connected";
            ok = false;
        }
        sync.arrive_and_wait();
        if (o.idle > 0) {
            // Idle: stay connected (heartbeats only) while the main thread reads the server's memory.
            s.PumpUntil([] { return false; }, 3);
            sync.arrive_and_wait();
            return;
        }
        sync.arrive_and_wait();  // main thread notes the time: the join burst starts
        for (auto& p : s.players) {
            p->joinRequested = SecondsNow();
            p->service->JoinRandomOrCreateRoom(engine::MatchmakingMode::FillRoom, {2, true});
        }
        const bool joined = s.PumpUntil([&] {
            return s.All([](const Player& p) { return p.service->InRoom() && p.service->CurrentRoom()->PlayerCount() == 2; });
        }, 60);
        if (!joined) {
            s.error = "not every client reached a full room";
            ok = false;
        }
        sync.arrive_and_wait();
        sync.arrive_and_wait();  // main thread samples the server before traffic
        // Traffic: each player sends `rate` calls per second, spread evenly with a random phase.
        using Due = std::pair<double, size_t>;
        std::priority_queue<Due, std::vector<Due>, std::greater<>> due;
        std::mt19937 rng(static_cast<unsigned>(s.players.size()));
        std::uniform_real_distribution<double> phase(0, 1.0 / o.rate);
        const double begin = SecondsNow();
        for (size_t i = 0; i < s.players.size(); ++i) due.emplace(begin + phase(rng), i);
        const double end = begin + o.duration;
        while (SecondsNow() < end) {
            const double now = SecondsNow();
            while (!due.empty() && due.top().first <= now) {
                auto [t, i] = due.top();
                due.pop();
                Player& p = *s.players[i];
                if (p.service->InRoom()) {
                    p.service->RemoteCall(kObject, "Load", engine::RpcTarget::All, {MicrosNow(), int32_t(p.sent)});
                    ++p.sent;
                    gSent.fetch_add(1, std::memory_order_relaxed);
                }
                due.emplace(t + 1.0 / o.rate, i);
            }
            s.Pump(1);
        }
        sync.arrive_and_wait();  // main thread samples the servers: sending is over
        // Drain the calls still in flight: each call reaches its sender and its partner. A partner
        // may live in another generator process, so a quiet spell also ends the drain.
        uint64_t seen = gReceived.load();
        double lastChange = SecondsNow();
        s.PumpUntil([&] {
            const uint64_t now = gReceived.load();
            if (now != seen) {
                seen = now;
                lastChange = SecondsNow();
            }
            return now >= 2 * gSent.load() || SecondsNow() - lastChange > 0.5;
        }, 5);
        sync.arrive_and_wait();
    };

    // The same phases with the lean clients.
    auto wireWorker = [&](roomsload::WireClients& w) {
        if (!w.ConnectAll(30)) ok = false;
        sync.arrive_and_wait();
        if (o.idle > 0) {
            w.Idle(3);
            sync.arrive_and_wait();
            return;
        }
        sync.arrive_and_wait();  // the join burst starts
        if (!w.JoinAll(60)) ok = false;
        sync.arrive_and_wait();
        sync.arrive_and_wait();  // main thread samples the server before traffic
        w.Traffic(o.rate, o.duration);
        sync.arrive_and_wait();  // sending is over
        // Partners may live in other threads or processes: a quiet spell ends the drain.
        uint64_t seen = w.received();
        double lastChange = SecondsNow();
        w.Drain([&] {
            if (w.received() != seen) {
                seen = w.received();
                lastChange = SecondsNow();
            }
            return SecondsNow() - lastChange > 0.5;
        }, 5);
        sync.arrive_and_wait();
    };

    std::vector<std::thread> threads;
    for (auto& s : shards) threads.emplace_back(worker, std::ref(s));
    for (auto& w : wires) threads.emplace_back(wireWorker, std::ref(*w));
    if (self) {
        // A child only walks its workers through the boundaries (connected, joins start, joined,
        // traffic starts, sending over, drained), then hands its tally to the first process.
        for (int boundary = 0; boundary < 6; ++boundary) sync.arrive_and_wait();
        for (auto& t : threads) t.join();
        Tally t = Collect(shards, wires);
        WriteFloats(self->up, t.rtts);
        WriteFloats(self->up, t.joins);
        WriteFloats(self->up, t.lateTicks);
        const uint64_t counts[3] = {t.sent, t.received, t.failures};
        WriteAll(self->up, counts, sizeof counts);
        const uint64_t len = t.error.size();
        WriteAll(self->up, &len, sizeof len);
        WriteAll(self->up, t.error.data(), len);
        for (auto& s : shards) s.players.clear();
        wires.clear();
        std::_Exit(0);
    }
    nlohmann::ordered_json report;
    Tally tally;
    sync.arrive_and_wait();  // connected
    report["clients"] = total;
    report["nodes"] = o.nodes;
    if (o.standalone) report["standalone"] = true;
    report["connected"] = metric("swingshot_rooms_connections");
    if (o.idle > 0) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long rss = server.StatusKiB("VmRSS");
        report["mode"] = "idle";
        report["server_rss_before_kib"] = rssBefore;
        report["server_rss_kib"] = rss;
        report["server_peak_kib"] = server.StatusKiB("VmHWM");
        report["kib_per_connection"] = static_cast<double>(rss - rssBefore) / total;
        sync.arrive_and_wait();
    } else {
        sync.arrive_and_wait();  // join burst starts
        sync.arrive_and_wait();  // everybody is in a full room
        report["mode"] = "traffic";
        report["rate_per_client"] = o.rate;
        report["duration_s"] = o.duration;
        report["rooms"] = metric("swingshot_rooms_rooms");
        if (region) {
            // Every seat change and every placement is one script run: their count and cost per join.
            const auto [evals, usec] = redis.Scripts();
            report["directory_scripts_per_join"] = static_cast<double>(evals) / total;
            report["directory_usec_per_script"] = usec;
        }
        // The busiest node sets the region's tail: how evenly matchmaking spread the rooms.
        nlohmann::json seated = nlohmann::json::array();
        for (Server& sv : servers) seated.push_back(sv.Metric("swingshot_rooms_connections"));
        report["connections_by_node"] = seated;
        std::vector<double> nodeCpu0;
        for (Server& sv : servers) nodeCpu0.push_back(sv.CpuSeconds());
        const double cpu0 = sum([](Server& sv) { return sv.CpuSeconds(); });
        // The generator's own share: this process and its children, to show it is not the limit.
        auto generatorCpu = [&] {
            double total = CpuSecondsOf(::getpid());
            for (const Proc& q : procs) total += CpuSecondsOf(q.pid);
            return total;
        };
        const double loadCpu0 = generatorCpu();
        const double wall0 = SecondsNow();
        const long in0 = metric("swingshot_rooms_messages_in_total");
        const long out0 = metric("swingshot_rooms_messages_out_total");
        sync.arrive_and_wait();  // traffic starts
        sync.arrive_and_wait();  // sending is over: what the servers handled while it was offered
        const double wall = SecondsNow() - wall0;
        const double cpu = sum([](Server& sv) { return sv.CpuSeconds(); }) - cpu0;
        nlohmann::json nodeCpu = nlohmann::json::array();
        for (size_t n = 0; n < servers.size(); ++n) {
            nodeCpu.push_back(std::round(1000.0 * (servers[n].CpuSeconds() - nodeCpu0[n]) / wall) / 10.0);
        }
        const double loadCpu = generatorCpu() - loadCpu0;
        const long in1 = metric("swingshot_rooms_messages_in_total");
        const long out1 = metric("swingshot_rooms_messages_out_total");
        sync.arrive_and_wait();  // calls in flight drained
        for (auto& t : threads) t.join();
        tally = Collect(shards, wires);
        for (Proc& q : procs) {
            Merge(tally, q.ReadTally());
            ::waitpid(q.pid, nullptr, 0);
            q.pid = -1;
        }
        auto& rtts = tally.rtts;
        auto& joins = tally.joins;
        report["procs"] = o.procs;
        report["calls_sent"] = tally.sent;
        report["calls_received"] = tally.received;
        report["calls_expected"] = tally.sent * 2;
        report["rtt_ms_p50"] = Percentile(rtts, 0.50);
        report["rtt_ms_p90"] = Percentile(rtts, 0.90);
        report["rtt_ms_p99"] = Percentile(rtts, 0.99);
        report["server_msgs_in_per_s"] = static_cast<double>(in1 - in0) / wall;
        report["server_msgs_out_per_s"] = static_cast<double>(out1 - out0) / wall;
        report["server_cpu_percent_of_one_core"] = 100.0 * cpu / wall;
        report["server_cpu_percent_by_node"] = nodeCpu;
        report["generator_cpu_percent_of_one_core"] = 100.0 * loadCpu / wall;
        report["server_peak_kib"] = server.StatusKiB("VmHWM");
        if (!tally.lateTicks.empty()) {
            // A generator that starts its ticks late (busy, or its core taken) delays every reply.
            report["generator_tick_late_ms_p99"] = Percentile(tally.lateTicks, 0.99);
            report["generator_tick_late_ms_max"] = *std::max_element(tally.lateTicks.begin(), tally.lateTicks.end());
        }
        report["join_ms_p50"] = Percentile(joins, 0.50);
        report["join_ms_p99"] = Percentile(joins, 0.99);
        report["join_ms_max"] = joins.empty() ? -1.0f : *std::max_element(joins.begin(), joins.end());
        report["join_burst_s"] = joins.empty() ? -1.0f : *std::max_element(joins.begin(), joins.end()) / 1000.0f;
    }
    for (auto& t : threads) {
        if (t.joinable()) t.join();
    }
    if (o.idle > 0) tally = Collect(shards, wires);
    if (!tally.error.empty()) report["error"] = tally.error;
    const uint64_t failures = tally.failures;
    report["client_failures"] = failures;
    std::cout << report.dump() << std::endl;
    for (auto& s : shards) s.players.clear();
    wires.clear();
    for (Proc& q : procs) q.Stop();
    for (auto& sv : servers) sv.Stop();
    redis.Stop();
    std::remove(secret.c_str());
    return ok && tally.error.empty() && failures == 0 ? 0 : 1;
}
