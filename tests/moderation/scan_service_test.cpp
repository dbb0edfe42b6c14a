// The text-scan client against a local stand-in of the moderation service.
#include "moderation/scan/AliYunClient.h"
#include "moderation/scan/CloudTextScan.h"
#include "scan_mock_service.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <stdexcept>

namespace halvor {
namespace {

using namespace std::chrono_literals;
using scantest::MockScanService;
using Texts = std::vector<std::optional<std::string>>;
// The numbers CheckMultiText returns for pass, block and review, in the short form the tables
// below need.
constexpr int P = 0, B = 1, R = 2;

class CloudTextScanTest : public testing::Test {
protected:
    // A request with a wrong digest, signature, header or encoding fails the test here, even if
    // its own expectations were met.
    void TearDown() override { EXPECT_EQ(service.Problems(), std::vector<std::string>{}); }

    MockScanService service;
};

TEST_F(CloudTextScanTest, VerdictRules) {
    struct Case {
        const char* name;
        Texts texts;
        // Has one entry per input text, while sent counts only the texts that should reach the
        // service. The two differ when texts are empty or absent.
        std::vector<int> expected;
        std::size_t sent;
    };
    // The first word of a text selects the scripted answer. For custom lists the suggestion is
    // overruled in both directions: custom-pass is suggested as "block" but passes, and
    // custom-other is suggested as "pass" but blocks, because one of its two codes is not a pass
    // library.
    const Case cases[] = {
        {"pass, block, review", {"pass hello", "block you", "review this"}, {P, B, R}, 3},
        {"empty middle text is not sent", {"block a", "", "block b"}, {B, P, B}, 2},
        {"absent texts are not sent", {std::nullopt, "review x", std::nullopt}, {P, R, P}, 1},
        {"per-item code 400 blocks", {"code400 x", "pass y"}, {B, P}, 2},
        {"unknown suggestion blocks", {"odd x"}, {B}, 1},
        {"customized hits only in pass libraries pass", {"custom-pass x"}, {P}, 1},
        {"customized hit outside the pass libraries blocks", {"custom-other x"}, {B}, 1},
        {"numeric library code is compared as text", {"custom-number x"}, {P}, 1},
        {"customized without contexts keeps the suggestion", {"custom-empty x"}, {R}, 1},
        {"an item missing from the answer stays pass", {"block a", "drop b", "review c"}, {B, P, R}, 3},
        {"nothing to send still gives one entry per text", {"", std::nullopt}, {P, P}, 0},
        {"broken UTF-8 is still judged", {"block \xff\xfe bad", "pass \xe4\xbd"}, {B, P}, 2},
    };
    CloudTextScan scan(service.Settings());
    scan.Init();
    for (const Case& c : cases) {
        // The service is shared by the cases, so its list keeps growing and only the difference
        // belongs to this case.
        const std::size_t before = service.Requests().size();
        auto result = scan.CheckMultiText(c.texts);
        // Stops before the dereference below when there is no verdict list.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(*result, c.expected) << c.name;
        auto requests = service.Requests();
        // One request is expected even when no text is left to send. It then carries zero tasks,
        // and the result still has one entry per input text.
        ASSERT_EQ(requests.size(), before + 1) << c.name;
        EXPECT_EQ(requests.back().body.at("tasks").size(), c.sent) << c.name;
    }
}

TEST_F(CloudTextScanTest, RequestCarriesTheBatchAndTheClientInfo) {
    CloudTextScan scan(service.Settings());
    scan.Init();
    // The empty middle text shows that the batch is packed: "block bad" is the third input but the
    // second task.
    ASSERT_TRUE(scan.CheckMultiText({"pass 你好", "", "block bad"}));

    auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests[0];
    EXPECT_EQ(seen.target.substr(0, seen.target.find('?')), "/green/text/scan");
    const std::string clientInfo =
        R"({"sdkVersion":null,"cfgVersion":null,"userType":null,"userId":null,"userNick":null,"avatar":null,)"
        R"("imei":null,"imsi":null,"umid":null,"ip":null,"os":null,"channel":null,"hostAppName":null,)"
        R"("hostPackage":null,"hostVersion":null})";
    // The client info travels as a query parameter and is written out in full with null members,
    // whereas the tasks below carry a plain null for it.
    EXPECT_EQ(scantest::PercentDecode(seen.target), "/green/text/scan?clientInfo=" + clientInfo);

    EXPECT_EQ(seen.body.at("bizType"), "duvez");
    EXPECT_EQ(seen.body.at("scenes"), nlohmann::json::array({"antispam"}));
    const auto& tasks = seen.body.at("tasks");
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[0].at("content"), "pass 你好");
    EXPECT_EQ(tasks[1].at("content"), "block bad");
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    for (const auto& task : tasks) {
        EXPECT_TRUE(std::regex_match(task.at("dataId").get<std::string>(), uuid));
        EXPECT_TRUE(task.at("clientInfo").is_null());
        // The value differs from run to run, so only its range is checked.
        EXPECT_GE(task.at("time").get<int>(), 0);
        EXPECT_LE(task.at("time").get<int>(), 999);
    }
    // With equal ids the two verdicts could not be told apart in the answer.
    EXPECT_NE(tasks[0].at("dataId"), tasks[1].at("dataId"));

    // Only signatures made with the secret travel.
    EXPECT_EQ(seen.target.find(MockScanService::Secret), std::string::npos);
    EXPECT_EQ(seen.rawBody.find(MockScanService::Secret), std::string::npos);
    for (const auto& [name, value] : seen.headers)
        EXPECT_EQ(value.find(MockScanService::Secret), std::string::npos) << name;
}

// An answer without a numeric code 200 gives nullopt rather than a list of verdicts, so the caller
// can tell "not judged" from "passed". Answers that do carry code 200 but have a broken shape
// raise an error instead, as the next test shows.
TEST_F(CloudTextScanTest, UnjudgedAnswersGiveNothing) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // The code must be the number 200: the text "200" does not count, and neither does a list that
    // contains the number.
    const Case cases[] = {
        {"not JSON", 200, "<html>gateway</html>"},
        {"empty body", 200, ""},
        {"top-level code 500", 200, R"({"code":500,"msg":"internal","data":[]})"},
        {"code as text", 200, R"({"code":"200","data":[]})"},
        {"no code", 200, R"({"data":[]})"},
        {"not an object", 200, "[200]"},
        {"error status with an error body", 403, R"({"code":403,"msg":"Forbidden"})"},
    };
    CloudTextScan scan(service.Settings());
    scan.Init();
    for (const Case& c : cases) {
        // The lambda refers to the loop's current case. That holds because the scan finishes
        // within the same round and the next round sets a new answer.
        service.SetAnswer([&](const nlohmann::json&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        EXPECT_EQ(scan.CheckMultiText({"block x"}), std::nullopt) << c.name;
    }
}

// Here the service claims success, so a missing or misshapen part is an error and not an unjudged
// answer.
TEST_F(CloudTextScanTest, MalformedItemsRaiseAnError) {
    CloudTextScan scan(service.Settings());
    scan.Init();
    // Uses the default script, whose item has code 200 but no results.
    EXPECT_THROW(scan.CheckMultiText({"no-results x"}), std::runtime_error);

    // In the first body data is missing, in the second it is an object where a list is needed.
    for (const char* body : {R"({"code":200})", R"({"code":200,"data":{"a":1}})"}) {
        service.SetAnswer(
            [body](const nlohmann::json&, httplib::Response& res) { res.set_content(body, "application/json"); });
        EXPECT_THROW(scan.CheckMultiText({"pass x"}), std::runtime_error) << body;
    }
}

// An empty list gives nullopt and no request. A list of only empty texts is different: it sends a
// request and gets a pass for each text, as VerdictRules shows.
TEST_F(CloudTextScanTest, EmptyInputSendsNothing) {
    CloudTextScan scan(service.Settings());
    scan.Init();
    EXPECT_EQ(scan.CheckMultiText({}), std::nullopt);
    EXPECT_TRUE(service.Requests().empty());
}

TEST_F(CloudTextScanTest, InitRunsOnceAndBeforeTheFirstScan) {
    CloudTextScan scan(service.Settings());
    // The missing Init is noticed before anything is sent, which the empty request list on the
    // next line confirms.
    EXPECT_THROW(scan.CheckMultiText({"pass x"}), std::runtime_error);
    EXPECT_TRUE(service.Requests().empty());
    scan.Init();
    // The second Init is refused but does no damage: the scan that follows still works.
    EXPECT_THROW(scan.Init(), std::runtime_error);
    EXPECT_EQ(scan.CheckMultiText({"pass x"}), std::vector<int>{P});
}

TEST_F(CloudTextScanTest, ASilentServiceTimesOut) {
    CloudTextScan scan(service.Settings(150ms));
    scan.Init();
    // The request is still received, verified and recorded, and only its answer is kept back.
    service.Hold();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(scan.CheckMultiText({"pass x"}), std::runtime_error);
    // Three seconds is less than the five the mock holds a request, so the exception must come
    // from the client's own 150 ms limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    service.Release();
}

// A dead connection raises an error and does not return nullopt, which is kept for answers that
// arrived but hold no verdict.
TEST(CloudTextScanUnreachable, NoAnswerRaisesAnError) {
    ScanCore::ScanSettings settings;
    {
        // The block ends the server's life while the settings keep its address, so the client
        // connects to a port where nothing listens any more.
        MockScanService closed;
        settings = closed.Settings(1s);
    }
    CloudTextScan scan(settings);
    scan.Init();
    EXPECT_THROW(scan.CheckMultiText({"pass x"}), std::runtime_error);
}

// Inherits TearDown, so requests sent by the bare client are checked for digest and signature as
// well.
class AliYunClientTest : public CloudTextScanTest {
protected:
    // The protocol is left at its https default, so a test that wants to reach the local server
    // must set it to http.
    ScanCore::Request PlainRequest(std::string path) {
        return ScanCore::Request(ScanCore::BizData{"Text", {"antispam"}, {}}, std::move(path));
    }
};

TEST_F(AliYunClientTest, WithoutQueryThePathAloneIsSignedAndSent) {
    service.SetAnswer(
        [](const nlohmann::json&, httplib::Response& res) { res.set_content("plain answer", "text/plain"); });
    ScanCore::AliYunClient client(service.Settings());
    ScanCore::Request request = PlainRequest("/green/text/scan");
    request.domain = "wrong.invalid"; // replaced by the region's host
    request.protocol = "http";
    EXPECT_EQ(client.GetResponse(request), "plain answer");
    // GetResponse works on the caller's request: host and key id are written back into it and can
    // be read afterwards.
    EXPECT_EQ(request.domain, service.Host());
    EXPECT_EQ(request.accessKeyId, MockScanService::KeyId);
    ASSERT_EQ(service.Requests().size(), 1u);
    EXPECT_EQ(service.Requests()[0].target, "/green/text/scan");
}

TEST_F(AliYunClientTest, QueryValuesArePercentEncodedOnTheWireAndSignedUnencoded) {
    service.SetAnswer([](const nlohmann::json&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    ScanCore::AliYunClient client(service.Settings());
    ScanCore::Request request = PlainRequest("/green/text/scan");
    request.protocol = "http";
    request.AddQueryParameter("clientInfo", R"({"ip":"127.0.0.1"})");
    // "&", "=", "#" and the space each have a meaning in a URL. Left unencoded they would cut the
    // value short or split it into further parameters.
    request.AddQueryParameter("note", "a&b=c d 你好#");
    client.GetResponse(request);
    ASSERT_EQ(service.Requests().size(), 1u);
    // Decoding the whole target at once is enough for a text comparison. The service has already
    // split the query before decoding it to check the signature.
    EXPECT_EQ(scantest::PercentDecode(service.Requests()[0].target),
              "/green/text/scan?clientInfo={\"ip\":\"127.0.0.1\"}&note=a&b=c d 你好#");
}

// Outside the default region the configured endpoint is ignored and the request's own domain is
// used. The endpoint ends in ".invalid", a name reserved never to resolve, so using it would fail.
TEST_F(AliYunClientTest, OtherRegionsKeepTheRequestHost) {
    ScanCore::ScanSettings settings = service.Settings();
    settings.regionId = "cn-beijing";
    settings.endpoint = "unused.invalid";
    service.SetAnswer([](const nlohmann::json&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    ScanCore::AliYunClient client(settings);
    ScanCore::Request request = PlainRequest("/x");
    request.protocol = "http";
    request.domain = service.Host();
    EXPECT_EQ(client.GetResponse(request), "ok");
}

// The two variants each lack one thing, so either the secret or the host alone is enough to stop
// the call.
TEST_F(AliYunClientTest, MissingSettingsFailBeforeSending) {
    ScanCore::ScanSettings noSecret = service.Settings();
    noSecret.accessKeySecret.clear();
    ScanCore::ScanSettings noHost = service.Settings();
    noHost.endpoint.clear();
    for (const auto& settings : {noSecret, noHost}) {
        ScanCore::AliYunClient client(settings);
        ScanCore::Request request = PlainRequest("/x");
        request.protocol = "http";
        EXPECT_THROW(client.GetResponse(request), std::runtime_error);
    }
    // The exception alone could also come from a failed exchange. The empty list shows that
    // nothing reached the service.
    EXPECT_TRUE(service.Requests().empty());
}

} // namespace
} // namespace halvor
