/*
 * Keeps leaderboard rankings in Redis and reads them back over a fixed pool of connections. Each
 * board has a sorted set for the world, one per country, and a hash from user to a text record
 * that carries the change number, country, member name, amount and metadata. Apply and Read each
 * run one Lua script, which Redis executes atomically, so a read does not see a batch half
 * written. A board reads as missing until MarkLoaded sets its key, so the rows should be applied
 * before that call. Each operation borrows one connection through a Lease and returns it at the
 * end.
 */
#include "server/RedisRanking.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <hiredis/hiredis.h>

#include "server/Log.h"

namespace server {
namespace {

// Rows: user, change number (20 digits, so that text order is number order),
// amount, member, country, metadata; six arguments each.
constexpr const char* kApplyScript = R"(
local applied = 0
for i = 1, #ARGV, 6 do
  local user, seq, amount, member, country, metadata = ARGV[i], ARGV[i+1], ARGV[i+2], ARGV[i+3], ARGV[i+4], ARGV[i+5]
  local old = redis.call('HGET', KEYS[1] .. 'r', user)
  local fresh = true
  if old then
    local oldSeq, oldCountry, oldMember = string.match(old, '^([^\n]*)\n([^\n]*)\n([^\n]*)\n')
    if oldSeq and oldSeq >= seq then
      fresh = false
    elseif oldSeq then
      redis.call('ZREM', KEYS[1] .. 'w', oldMember)
      redis.call('ZREM', KEYS[1] .. 'c:' .. oldCountry, oldMember)
    end
  end
  if fresh then
    redis.call('ZADD', KEYS[1] .. 'w', amount, member)
    redis.call('ZADD', KEYS[1] .. 'c:' .. country, amount, member)
    redis.call('HSET', KEYS[1] .. 'r', user, seq .. '\n' .. country .. '\n' .. member .. '\n' .. amount .. '\n' .. metadata)
    applied = applied + 1
  end
end
return applied
)";

// ARGV: limit, user (may be empty), country (empty: the world). Nil when the board is not loaded.
constexpr const char* kReadScript = R"(
if redis.call('EXISTS', KEYS[1] .. 'loaded') == 0 then return false end
local list = KEYS[1] .. 'w'
if ARGV[3] ~= '' then list = KEYS[1] .. 'c:' .. ARGV[3] end
local top = redis.call('ZREVRANGE', list, 0, tonumber(ARGV[1]) - 1)
local rank = -1
if ARGV[2] ~= '' then
  local mine = redis.call('HGET', KEYS[1] .. 'r', ARGV[2])
  if mine then
    local country, member = string.match(mine, '^[^\n]*\n([^\n]*)\n([^\n]*)\n')
    if member and (ARGV[3] == '' or ARGV[3] == country) then
      local position = redis.call('ZREVRANK', list, member)
      if position then rank = position end
    end
  end
end
local rows = {}
for i = 1, #top, 500 do
  local users = {}
  for j = i, math.min(i + 499, #top) do users[#users + 1] = string.sub(top[j], 17) end
  local values = redis.call('HMGET', KEYS[1] .. 'r', unpack(users))
  for k = 1, #users do rows[#rows + 1] = values[k] or '' end
end
return {rank, rows}
)";

// Equal amounts rank by who reached them first: the member name starts with the
// reached number counted down in fixed-width hex, so a higher name is earlier.
std::string MemberOf(const ScoreRow& row) {
    char prefix[17];
    // Reached number 1 gives 7ffffffffffffffe and 2 gives 7ffffffffffffffd. The reversed range
    // lists equal scores by descending member name, so 1 comes first. Both readers cut off exactly
    // these 16 digits to get the user id.
    std::snprintf(prefix, sizeof prefix, "%016llx",
                  static_cast<unsigned long long>(INT64_MAX - std::max<std::int64_t>(row.reachedSeq, 0)));
    return prefix + row.userId;
}

std::string Padded(std::int64_t value) {
    char text[24];
    // 42 becomes 00000000000000000042. Unpadded, the script's text comparison would put "9" after
    // "10" and take change 10 for stale. Negative numbers count as 0.
    std::snprintf(text, sizeof text, "%020lld", static_cast<long long>(std::max<std::int64_t>(value, 0)));
    return text;
}

// Frees a reply when its Reply goes out of scope, so the early returns below need no cleanup.
struct ReplyDeleter {
    void operator()(redisReply* reply) const { freeReplyObject(reply); }
};
using Reply = std::unique_ptr<redisReply, ReplyDeleter>;

// Runs a script by its digest, loading it first when Redis does not know it
// (after a restart). A failure is logged, never with the arguments.
Reply RunScript(redisContext* connection, const char* script, const std::vector<std::string>& arguments) {
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const std::string& argument : arguments) {
        // The pointers borrow from arguments, which must stay unchanged until the call is over.
        // Explicit lengths let metadata hold any bytes.
        argv.push_back(argument.data());
        lengths.push_back(argument.size());
    }
    Reply reply(static_cast<redisReply*>(redisCommandArgv(connection, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    if (reply && reply->type == REDIS_REPLY_ERROR && std::string_view(reply->str, reply->len).starts_with("NOSCRIPT")) {
        // EVAL takes the same arguments with the script's text in place of the digest, so
        // replacing the first two is enough. Redis also caches the script then, and later EVALSHA
        // calls find it.
        argv[0] = "EVAL";
        lengths[0] = 4;
        argv[1] = script;
        lengths[1] = std::char_traits<char>::length(script);
        reply.reset(static_cast<redisReply*>(redisCommandArgv(connection, static_cast<int>(argv.size()), argv.data(), lengths.data())));
    }
    // No reply means the connection failed. The command is not repeated here; the context keeps
    // its error, and the next Acquire of it reconnects.
    if (!reply) {
        Log::Error(std::string("redis: ") + (connection->err ? connection->errstr : "no answer"));
    } else if (reply->type == REDIS_REPLY_ERROR) {
        Log::Error("redis: " + std::string(reply->str, std::min<std::size_t>(reply->len, 200)));
        // Callers then have one test for failure: a null reply.
        reply.reset();
    }
    return reply;
}

std::string Digest(redisContext* connection, const char* script) {
    // A %s argument is sent as one piece, whatever spaces the script holds. Redis answers with the
    // digest.
    Reply reply(static_cast<redisReply*>(redisCommand(connection, "SCRIPT LOAD %s", script)));
    if (!reply || reply->type != REDIS_REPLY_STRING) return "";
    return std::string(reply->str, reply->len);
}

}  // namespace

class RedisRanking::Lease {
public:
    // owner is declared before connection, so it is set when Acquire is called through it. Hold
    // one Lease at a time: with a pool of one, a second in the same thread would wait forever.
    explicit Lease(RedisRanking& owner_) : owner(owner_), connection(owner.Acquire()) {}
    ~Lease() { owner.Release(connection); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    redisContext* Get() const { return connection; }

private:
    RedisRanking& owner;
    redisContext* connection;
};

std::unique_ptr<RedisRanking> RedisRanking::Connect(const std::string& url, std::size_t count) {
    constexpr std::string_view kScheme = "redis://";
    std::string_view rest(url);
    std::string space = "rank";
    if (std::size_t slash = rest.find('/', kScheme.size()); rest.starts_with(kScheme) && slash != std::string_view::npos) {
        space = std::string(rest.substr(slash + 1));
        rest = rest.substr(0, slash);
        // Colons are kept out because they separate the parts of a key in Prefix.
        bool plain = !space.empty() && space.size() <= 64 && std::all_of(space.begin(), space.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        });
        if (!plain) {
            Log::Error("redis: the key space after the port is 1 to 64 of [A-Za-z0-9_-]");
            return nullptr;
        }
    }
    std::size_t colon = rest.rfind(':');
    int port = 0;
    // With no port, rfind lands on the scheme's own colon at index 5, and with no host on index 8;
    // both fail the comparison with the scheme's length, 8.
    if (!rest.starts_with(kScheme) || colon == std::string::npos || colon <= kScheme.size() ||
        std::from_chars(rest.data() + colon + 1, rest.data() + rest.size(), port).ec != std::errc() || port <= 0 ||
        port > 65535) {
        Log::Error("redis: --rank wants redis://HOST:PORT or redis://HOST:PORT/KEYSPACE");
        return nullptr;
    }
    std::string host(rest.substr(kScheme.size(), colon - kScheme.size()));
    std::vector<redisContext*> connections;
    // At least one connection, or Acquire would wait forever and connections[0] below would not
    // exist.
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) {
        redisContext* connection = redisConnectWithTimeout(host.c_str(), port, timeval{2, 0});
        // hiredis reports most failures in a context that still has to be freed, and null when it
        // could not allocate one.
        if (connection == nullptr || connection->err) {
            Log::Error("redis: cannot connect to " + host + ":" + std::to_string(port) + ": " +
                       (connection ? connection->errstr : "out of memory"));
            if (connection) redisFree(connection);
            for (redisContext* open : connections) redisFree(open);
            return nullptr;
        }
        redisSetTimeout(connection, timeval{5, 0});
        connections.push_back(connection);
    }
    // One connection is enough, since the script cache belongs to the Redis server and not to a
    // connection.
    std::string applyDigest = Digest(connections[0], kApplyScript);
    std::string readDigest = Digest(connections[0], kReadScript);
    if (applyDigest.empty() || readDigest.empty()) {
        Log::Error("redis: cannot load the ranking scripts");
        for (redisContext* open : connections) redisFree(open);
        return nullptr;
    }
    return std::unique_ptr<RedisRanking>(
        new RedisRanking(std::move(connections), "brevanta:" + space + ":", std::move(applyDigest), std::move(readDigest)));
}

// idle copies the list before all takes it by move. Members are initialised in the order of their
// declaration, so idle has to be declared ahead of all.
RedisRanking::RedisRanking(std::vector<redisContext*> connections, std::string keySpace_, std::string applyDigest_,
                           std::string readDigest_)
    : keySpace(std::move(keySpace_)),
      applyDigest(std::move(applyDigest_)),
      readDigest(std::move(readDigest_)),
      idle(connections),
      all(std::move(connections)) {}

std::string RedisRanking::Prefix(protocol::LeaderboardType type, const std::string& period) const {
    // Key space, type 2 and period P end in "2:P:". The scripts append "w", "r", "c:" with a
    // country, or "loaded" to this.
    return keySpace + std::to_string(static_cast<int>(type)) + ":" + period + ":";
}

RedisRanking::~RedisRanking() {
    // Goes through all and not idle, so no Lease may still be out when the object is destroyed.
    for (redisContext* connection : all) redisFree(connection);
}

redisContext* RedisRanking::Acquire() {
    std::unique_lock lock(mutex);
    available.wait(lock, [this] { return !idle.empty(); });
    redisContext* connection = idle.back();
    idle.pop_back();
    // Reconnecting can take seconds, so it happens outside the lock. The connection has left idle,
    // so no other thread can touch it.
    lock.unlock();
    if (connection->err) {
        Log::Warning("redis: connection lost; reconnecting");
        // If this fails the connection is handed out anyway: its command fails, the caller reports
        // that, and the next Acquire tries again.
        if (redisReconnect(connection) == REDIS_OK) redisSetTimeout(connection, timeval{5, 0});
    }
    return connection;
}

void RedisRanking::Release(redisContext* connection) {
    {
        std::lock_guard lock(mutex);
        idle.push_back(connection);
    }
    available.notify_one();
}

bool RedisRanking::Apply(protocol::LeaderboardType type, const std::string& period,
                         const std::vector<const ScoreRow*>& rows) {
    if (rows.empty()) return true;
    // Four leading arguments, then six per row in the order the script unpacks them: two rows make
    // 16.
    std::vector<std::string> arguments{"EVALSHA", applyDigest, "1", Prefix(type, period)};
    arguments.reserve(4 + rows.size() * 6);
    for (const ScoreRow* row : rows) {
        arguments.insert(arguments.end(), {row->userId, Padded(row->changeSeq), std::to_string(row->amount),
                                           MemberOf(*row), row->country, row->metadata});
    }
    Lease lease(*this);
    // True means the script ran. Rows it skipped as stale are not reported.
    return RunScript(lease.Get(), kApplyScript, arguments) != nullptr;
}

std::optional<bool> RedisRanking::Loaded(protocol::LeaderboardType type, const std::string& period) {
    Lease lease(*this);
    std::string key = Prefix(type, period) + "loaded";
    // %b takes a pointer and a length, so the key is sent as one argument whatever the period
    // contains.
    Reply reply(static_cast<redisReply*>(redisCommand(lease.Get(), "EXISTS %b", key.data(), key.size())));
    if (!reply || reply->type != REDIS_REPLY_INTEGER) {
        Log::Error("redis: cannot tell whether a board is loaded");
        return std::nullopt;
    }
    return reply->integer == 1;
}

bool RedisRanking::MarkLoaded(protocol::LeaderboardType type, const std::string& period) {
    Lease lease(*this);
    std::string key = Prefix(type, period) + "loaded";
    Reply reply(static_cast<redisReply*>(redisCommand(lease.Get(), "SET %b 1", key.data(), key.size())));
    return reply && reply->type == REDIS_REPLY_STATUS;
}

std::optional<RedisRanking::Ranked> RedisRanking::Read(protocol::LeaderboardType type, const std::string& period,
                                                       const std::string& country, std::size_t limit,
                                                       const std::string& userId) {
    Lease lease(*this);
    Reply reply = RunScript(lease.Get(), kReadScript,
                            {"EVALSHA", readDigest, "1", Prefix(type, period), std::to_string(limit), userId, country});
    if (!reply) return std::nullopt;
    Ranked ranked;
    // The script's false arrives as nil: the board is not loaded, which is an answer and not a
    // failure.
    if (reply->type == REDIS_REPLY_NIL) {
        ranked.missing = true;
        return ranked;
    }
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 2 || reply->element[0]->type != REDIS_REPLY_INTEGER ||
        reply->element[1]->type != REDIS_REPLY_ARRAY) {
        Log::Error("redis: a ranking read came back in an unknown shape");
        return std::nullopt;
    }
    ranked.userRank = reply->element[0]->integer;
    const redisReply* rows = reply->element[1];
    ranked.rows.reserve(rows->elements);
    // change number, country, member, amount, metadata; the user id follows the member's 16-digit prefix.
    for (std::size_t i = 0; i < rows->elements; ++i) {
        // A user without a record comes back as an empty string, which has no line breaks and is
        // dropped below. The result can therefore be shorter than the limit.
        if (rows->element[i]->type != REDIS_REPLY_STRING) continue;
        std::string_view rest(rows->element[i]->str, rows->element[i]->len);
        std::string_view fields[4];
        bool whole = true;
        // Takes four fields, each ended by a line break. Metadata stands last and is whatever
        // remains, so it may contain line breaks itself.
        for (std::string_view& field : fields) {
            std::size_t end = rest.find('\n');
            if (end == std::string_view::npos) {
                whole = false;
                break;
            }
            field = rest.substr(0, end);
            rest.remove_prefix(end + 1);
        }
        if (!whole || fields[2].size() < 16) continue;  // not a row this server wrote
        // The fields not set below, such as reachedSeq, keep their defaults.
        ScoreRow row;
        row.country = fields[1];
        row.userId = fields[2].substr(16);
        if (std::from_chars(fields[3].data(), fields[3].data() + fields[3].size(), row.amount).ec != std::errc() ||
            std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), row.changeSeq).ec != std::errc()) {
            continue;
        }
        row.metadata = rest;
        ranked.rows.push_back(std::move(row));
    }
    return ranked;
}

}  // namespace server
