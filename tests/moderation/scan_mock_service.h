// A stand-in for the cloud moderation service on 127.0.0.1: it checks every request's digest and
// signature on its own (own Base64, own decoding of the wire query) and answers scripted verdicts.
#pragma once
#include "common/LoopbackHttpServer.h"
#include "moderation/scan/ScanSettings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace halvor::scantest {

// Takes three bytes at a time and writes four characters, with "=" in place of those that have no
// input byte. It does not use the client's Encode, so an error there cannot cancel itself out in
// the signature check. Size 0 gives an empty string.
inline std::string PlainBase64(const unsigned char* data, std::size_t size) {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < size; i += 3) {
        // Missing bytes count as zero. For the single byte "f", 0x66, n is 0x660000: its top six
        // bits are 25, "Z", the next six are 32, "g", and two "=" follow.
        unsigned n = data[i] << 16 | (i + 1 < size ? data[i + 1] << 8 : 0) | (i + 2 < size ? data[i + 2] : 0);
        out += alphabet[n >> 18 & 63];
        out += alphabet[n >> 12 & 63];
        out += i + 1 < size ? alphabet[n >> 6 & 63] : '=';
        out += i + 2 < size ? alphabet[n & 63] : '=';
    }
    return out;
}

// Turns "%20" into a space and copies other characters as they are. A "+" stays a "+", so a client
// that wrote spaces that way would fail the signature check.
inline std::string PercentDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Two characters must follow the percent sign, otherwise it is copied literally. In
        // "a%20b" the index moves from 1 to 3 here and the loop's own step takes it to "b".
        if (text[i] == '%' && i + 2 < text.size())
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)), i += 2;
        else
            out += text[i];
    }
    return out;
}

// The verdict of one item, chosen by the first word of its text.
inline nlohmann::json ScriptedItem(const nlohmann::json& task) {
    const std::string content = task.value("content", "");
    // Without a space find returns npos and the whole text is the word.
    const std::string word = content.substr(0, content.find(' '));
    auto result = [](const char* suggestion, const char* label) {
        return nlohmann::json{{"scene", "antispam"}, {"suggestion", suggestion}, {"label", label}, {"rate", 99.9}};
    };
    // Builds a hit in custom word lists, with one context for each library code. The codes are
    // JSON values because one script sends a number where the others send strings.
    auto customized = [&](const char* suggestion, std::vector<nlohmann::json> libCodes) {
        nlohmann::json r = result(suggestion, "customized");
        nlohmann::json contexts = nlohmann::json::array();
        for (auto& code : libCodes) contexts.push_back({{"context", "word"}, {"libCode", code}, {"libName", "own"}});
        // The extra braces make details a list with one object in it.
        r["details"] = {{{"label", "customized"}, {"contexts", contexts}}};
        return r;
    };
    // The id is copied from the task, so an item can be tied to the text it judges even when
    // others are left out of the answer.
    nlohmann::json item = {{"code", 200}, {"msg", "OK"}, {"dataId", task.at("dataId")}, {"content", content}};
    if (word == "pass")
        item["results"] = {result("pass", "normal")};
    else if (word == "block")
        item["results"] = {result("block", "abuse")};
    else if (word == "review")
        item["results"] = {result("review", "porn")};
    else if (word == "code400")
        item = {{"code", 400}, {"msg", "bad item"}, {"dataId", task.at("dataId")}};
    else if (word == "odd")
        item["results"] = {result("unheard-of", "normal")};
    else if (word == "custom-pass")
        item["results"] = {customized("block", {"2980013", "2984010", "2974023"})};
    else if (word == "custom-other")
        item["results"] = {customized("pass", {"2980013", "1234567"})};
    else if (word == "custom-number")
        item["results"] = {customized("block", {2974023})};
    else if (word == "custom-empty") {
        // The label says customized but the list of details is empty, so no library code can
        // decide and only the suggestion "review" is left.
        nlohmann::json r = result("review", "customized");
        r["details"] = nlohmann::json::array();
        item["results"] = {r};
    } else if (word == "no-results")
        item.erase("results");
    else
        ADD_FAILURE() << "unscripted text " << content;
    // An unscripted word also gets here. The test is then already marked as failed, and the item
    // goes out without results.
    return item;
}

// The server's threads run Handle while the test thread scripts answers and reads what arrived, so
// the state they share is guarded by _Mutex. A request is verified, recorded, held if asked for,
// and only then answered.
class MockScanService {
public:
    using Answer = std::function<void(const nlohmann::json& body, httplib::Response&)>;

    // Settings hands this pair to the client and VerifySignature computes with the same constants,
    // so the two sides cannot drift apart.
    static constexpr const char* KeyId = "LTAItestkeyid123";
    static constexpr const char* Secret = "mocksecret0123456789abcdefghij";

    MockScanService() {
        // The pattern accepts any path, so a wrong one is still recorded and can be compared by a
        // test. The route is set before Start so that it is in place for the first request.
        _Http.server().Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        _Http.Start();
    }
    // This runs before the members are destroyed. A handler still waiting in Hold could otherwise
    // delay the server's stop until its five seconds are over.
    ~MockScanService() { Release(); }

    // The protocol is set to http because the local server speaks no TLS, while the default would
    // be https. The region keeps its default, for which the client uses the endpoint given here.
    ScanCore::ScanSettings Settings(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const {
        ScanCore::ScanSettings settings;
        settings.accessKeyId = KeyId;
        settings.accessKeySecret = Secret;
        settings.endpoint = Host();
        settings.protocol = "http";
        settings.timeout = timeout;
        return settings;
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(_Http.port()); }

    // Default: code 200 and one scripted item per task.
    void SetAnswer(Answer answer) {
        // Handle copies _Answer under the same lock, so a request uses either the old or the new
        // answer as a whole.
        std::lock_guard lock(_Mutex);
        _Answer = std::move(answer);
    }
    // Makes every request wait until Release (or five seconds).
    void Hold() {
        std::lock_guard lock(_Mutex);
        _Held = true;
    }
    void Release() {
        {
            std::lock_guard lock(_Mutex);
            _Held = false;
        }
        // The lock is already free here, so a woken handler can take it at once.
        _Released.notify_all();
    }

    // The target is kept as it came over the wire, still percent-encoded and with its query. If
    // the body is not valid JSON, body holds a discarded value and rawBody still has the bytes.
    struct Seen {
        std::string target;
        std::string rawBody;
        nlohmann::json body;
        httplib::Headers headers;
    };
    std::vector<Seen> Requests() {
        // Returns a copy, since a handler may append to the list as soon as the lock is free. A
        // test must call again to see later requests.
        std::lock_guard lock(_Mutex);
        return _Requests;
    }
    // Every check a request failed: digest, signature, headers, wire encoding.
    std::vector<std::string> Problems() {
        std::lock_guard lock(_Mutex);
        return _Problems;
    }

private:
    // Does not lock: the caller holds _Mutex, as Handle does around VerifySignature.
    void Check(bool ok, const std::string& problem) {
        if (!ok) _Problems.push_back(problem);
    }

    // Rebuilds digest and signature from what was received and compares them with the headers. A
    // failed check does not stop the ones after it, so one request can report several problems.
    void VerifySignature(const httplib::Request& req) {
        auto header = [&](const char* name) { return req.get_header_value(name); };
        unsigned char md5[EVP_MAX_MD_SIZE];
        unsigned int md5Size = 0;
        // The digest covers the bytes as received. Parsing the JSON and writing it again could
        // change them.
        EVP_Digest(req.body.data(), req.body.size(), md5, &md5Size, EVP_md5(), nullptr);
        const std::string contentMD5 = PlainBase64(md5, md5Size);
        Check(header("Content-MD5") == contentMD5, "Content-MD5 does not match the body");
        Check(header("Accept") == "application/json", "Accept");
        Check(header("Content-Type") == "application/json", "Content-Type");
        Check(header("x-acs-version") == "2017-01-12", "x-acs-version");
        Check(header("x-acs-signature-method") == "HMAC-SHA1", "x-acs-signature-method");
        Check(header("x-acs-signature-version") == "1.0", "x-acs-signature-version");
        static const std::regex date(R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d\d )"
                                     R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d\d:\d\d:\d\d GMT)");
        Check(std::regex_match(header("Date"), date), "Date is not an RFC 1123 date: " + header("Date"));
        const std::string nonce = header("x-acs-signature-nonce");
        // insert reports false when the nonce is already in the set, which is kept for the life of
        // the service, so reuse is noticed across requests.
        Check(_Nonces.insert(nonce).second, "nonce reused");

        // The wire query must be percent-encoded; the signature covers the decoded text.
        const auto question = req.target.find('?');
        // With no "?" the position is npos and substr returns the whole target.
        const std::string path = req.target.substr(0, question);
        std::string query;
        if (question != std::string::npos) {
            const std::string wire = req.target.substr(question + 1);
            Check(wire.find_first_of("{}\" ") == std::string::npos, "unencoded characters on the wire: " + wire);
            std::size_t start = 0;
            // For "a=1&b=2", of size 7, the pairs end at 3 and 7 and start becomes 4 and then 8,
            // which ends the loop. The "<=" also lets an empty pair after a trailing "&" be seen.
            while (start <= wire.size()) {
                std::size_t end = std::min(wire.find('&', start), wire.size());
                const std::string pair = wire.substr(start, end - start);
                // Splitting comes before decoding. An encoded "&" or "=" inside a value would
                // otherwise be taken for a separator.
                const std::size_t eq = pair.find('=');
                query += query.empty() ? "?" : "&";
                query += PercentDecode(pair.substr(0, eq)) + "=" + PercentDecode(pair.substr(eq + 1));
                start = end + 1;
            }
        }
        // The order of these lines is part of the signature: method, accepted type, digest,
        // content type, date, the x-acs headers sorted by name, then path and decoded query. The
        // last part has no line break after it.
        const std::string text = req.method + "\napplication/json\n" + contentMD5 + "\napplication/json\n" +
                                 header("Date") + "\nx-acs-signature-method:HMAC-SHA1\nx-acs-signature-nonce:" + nonce +
                                 "\nx-acs-signature-version:1.0\nx-acs-version:2017-01-12\n" + path + query;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int macSize = 0;
        HMAC(EVP_sha1(), Secret, static_cast<int>(std::strlen(Secret)),
             reinterpret_cast<const unsigned char*>(text.data()), text.size(), mac, &macSize);
        Check(header("Authorization") == std::string("acs ") + KeyId + ":" + PlainBase64(mac, macSize),
              "signature does not match");
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Answer answer;
        {
            // The wait below has to give up the lock while it sleeps, which a lock_guard cannot
            // do.
            std::unique_lock lock(_Mutex);
            // _Problems keeps growing over the life of the service, so only a change in its size
            // tells whether this request failed.
            const std::size_t problemsBefore = _Problems.size();
            VerifySignature(req);
            // Exceptions are turned off here so that a body that is not JSON is still recorded.
            nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
            _Requests.push_back({req.target, req.body, body, req.headers});
            if (_Problems.size() != problemsBefore) {
                res.status = 400;
                res.set_content(R"({"code":"SignatureDoesNotMatch","msg":"bad signature"})", "application/json");
                return;
            }
            // Returns at once unless Hold was called. While it waits the mutex is free, so Release
            // and Requests still work, and after five seconds the request is answered anyway.
            _Released.wait_for(lock, std::chrono::seconds(5), [this] { return !_Held; });
            answer = _Answer;
        }
        const nlohmann::json body = nlohmann::json::parse(req.body);
        // The scripted answer runs outside the lock, so it may call back into the service without
        // blocking itself.
        if (answer) return answer(body, res);
        nlohmann::json data = nlohmann::json::array();
        // Texts starting with "drop" get no item, so the answer can be shorter than the list of
        // tasks.
        for (const auto& task : body.at("tasks"))
            if (task.value("content", "").rfind("drop", 0) != 0) data.push_back(ScriptedItem(task));
        res.set_content(nlohmann::json{{"code", 200}, {"msg", "OK"}, {"requestId", "r-1"}, {"data", data}}.dump(),
                        "application/json");
    }

    std::mutex _Mutex;
    std::condition_variable _Released;
    bool _Held = false;
    Answer _Answer;
    std::vector<Seen> _Requests;
    std::vector<std::string> _Problems;
    std::set<std::string> _Nonces;
    halvortest::LoopbackHttpServer _Http; // last: stopped before what its handler uses goes away
};

} // namespace halvor::scantest
