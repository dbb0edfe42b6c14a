// Building blocks of the text-scan client: query text, digests, Base64, dates, signing, body JSON, settings.
#include <filesystem>
#include <fstream>

#include "app/Settings.h"
#include "moderation/scan/BizData.h"
#include "moderation/scan/Cryptography.h"
#include "moderation/scan/Encode.h"
#include "moderation/scan/HttpClient.h"
#include "moderation/scan/Request.h"
#include "moderation/scan/ScanSettings.h"
#include "moderation/scan/Uuid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>
#include <stdexcept>

namespace halvor::ScanCore {
namespace {

using namespace std::chrono_literals;

// Writes two lowercase digits for each byte, high nibble first, so a digest can be compared with
// its published text form. The leading zero is kept: 0x0A gives "0a". Without it two different
// digests could read the same.
std::string Hex(const std::vector<unsigned char>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// 2024-03-05 08:09:10 UTC, a Tuesday.
const auto March5 = std::chrono::system_clock::time_point(std::chrono::seconds(1709626150));

// The string is the raw query text, not yet fit for a URL. With no parameters it is empty, without
// a lone "?". Adding "z" before "a" shows that names are not sorted, which matters because the
// signature is made over this exact order.
TEST(ScanRequest, QueryStringKeepsInsertionOrderWithoutEncoding) {
    Request request;
    EXPECT_EQ(request.GetQueryString(), "");
    request.AddQueryParameter("z", "{\"a\":1}");
    request.AddQueryParameter("a", "x y&");
    EXPECT_EQ(request.GetQueryString(), "?z={\"a\":1}&a=x y&");
}

// A repeated name is an error for Add but a replacement for Set. The replaced parameter keeps its
// place: clientInfo still stands before other after its value changes to 3.
TEST(ScanRequest, AddRejectsAnExistingNameAndSetReplacesOrAdds) {
    Request request;
    request.AddQueryParameter("clientInfo", "1");
    EXPECT_THROW(request.AddQueryParameter("clientInfo", "2"), std::runtime_error);
    request.SetQueryParameter("clientInfo", "3");
    request.SetQueryParameter("other", "4");
    EXPECT_EQ(request.GetQueryString(), "?clientInfo=3&other=4");
}

// The version and signature defaults end up as headers in SignatureHeader, so changing one here
// also changes what the mock service must expect.
TEST(ScanRequest, DefaultsAndBodyConstructor) {
    Request request(BizData{"duvez", {"antispam"}, {}}, "/green/text/scan");
    EXPECT_EQ(request.httpMethod, "POST");
    EXPECT_EQ(request.protocol, "https");
    EXPECT_EQ(request.version, "2017-01-12");
    EXPECT_EQ(request.signatureMethod, "HMAC-SHA1");
    EXPECT_EQ(request.signatureVersion, "1.0");
    EXPECT_EQ(request.path, "/green/text/scan");
    // ASSERT ends the test here if there is no body, since the next line reads through bizData.
    ASSERT_TRUE(request.bizData);
    EXPECT_EQ(request.bizData->bizType, "duvez");
    // A request without a body is a state of its own, different from one whose BizData has empty
    // members.
    EXPECT_FALSE(Request().bizData);
}

// HMACSHA1 takes the message first and the key second. Both are plain text, so a swapped call
// would compile and only a known answer reveals it.
TEST(ScanCryptography, KnownAnswers) {
    EXPECT_EQ(Hex(Cryptography::MD5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Hex(Cryptography::MD5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // RFC 2202, test case 2.
    EXPECT_EQ(Hex(Cryptography::HMACSHA1("what do ya want for nothing?", "Jefe")),
              "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79");
    EXPECT_EQ(Hex(Cryptography::HMACSHA1("", "")), "fbdb1d1b18aa6c08324b7d64b71fb76370690e1d");
}

// The inputs cover the three possible remainders of length modulo 3: one byte left over gives
// "==", two give "=", none gives no padding. The Chinese character is three bytes in UTF-8, so it
// fills one group and becomes four characters.
TEST(ScanEncode, Base64WithPadding) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                                                         {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"你", "5L2g"}};
    for (auto [in, out] : cases) EXPECT_EQ(Encode::Base64Encode(std::string_view(in)), out) << in;
    // FF FE 00 splits into the six-bit values 63, 63, 56 and 0, giving "//4A", and FB gives 62 and
    // 48, giving "+w==". This pins the standard alphabet with "+" and "/", and the zero byte shows
    // that the vector's size counts, not a terminator.
    const std::vector<unsigned char> bytes = {0xFF, 0xFE, 0x00, 0xFB};
    EXPECT_EQ(Encode::Base64Encode(bytes), "//4A+w==");
}

// The form fixes the version digit to 4 and the first digit of the fourth group to 8, 9, a or b,
// as RFC 4122 lays down for random ids.
TEST(ScanUuid, RandomVersion4InCanonicalForm) {
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string id = NewUuid();
        EXPECT_TRUE(std::regex_match(id, form)) << id;
        seen.insert(id);
    }
    // The set drops duplicates, so a single repeated id would leave fewer than 100 entries.
    EXPECT_EQ(seen.size(), 100u);
}

// The names of day and month must be the English ones of the standard whatever the locale, because
// this text is sent as a header and is also part of the signed text.
TEST(ScanHttpClient, Rfc1123Date) {
    EXPECT_EQ(HttpClient::Rfc1123Date(March5), "Tue, 05 Mar 2024 08:09:10 GMT");
    EXPECT_EQ(HttpClient::Rfc1123Date(std::chrono::system_clock::time_point{}), "Thu, 01 Jan 1970 00:00:00 GMT");
    // This is the last second before 29 February 2000, so an error of one second or a wrong
    // leap-year rule would move the date.
    EXPECT_EQ(HttpClient::Rfc1123Date(std::chrono::system_clock::time_point(std::chrono::seconds(951782399))),
              "Mon, 28 Feb 2000 23:59:59 GMT");
}

// Expected signatures computed outside the program with `openssl dgst -sha1 -hmac`.
TEST(ScanHttpClient, SignatureCoversTheUnencodedQuery) {
    Request request;
    request.path = "/green/text/scan";
    request.accessKeyId = "a-test-id";
    request.accessKeySecret = "a-test-secret";
    // Braces, quotes and the space in the next value look different once percent-encoded. Signing
    // the encoded query would therefore give another Authorization value than the expected one.
    request.AddQueryParameter("clientInfo", "{\"ip\":\"127.0.0.1\"}");
    request.AddQueryParameter("a", "b c");
    // Digest, nonce and time are passed in instead of being produced inside, which makes the
    // signature repeatable and lets it be compared with a fixed value.
    auto headers = HttpClient::SignatureHeader(
        request, "XrY7u+Ae7tCTyyK7j1rNww==", "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b", March5);
    const HttpClient::Headers expected = {
        {"Accept", "application/json"},
        {"Content-Type", "application/json"},
        {"Date", "Tue, 05 Mar 2024 08:09:10 GMT"},
        {"Content-MD5", "XrY7u+Ae7tCTyyK7j1rNww=="},
        {"x-acs-version", "2017-01-12"},
        {"x-acs-signature-nonce", "0f8e2a4c-1b3d-4e5f-8a9b-0c1d2e3f4a5b"},
        {"x-acs-signature-version", "1.0"},
        {"x-acs-signature-method", "HMAC-SHA1"},
        {"Authorization", "acs a-test-id:hGcHfNV4JuuhjIjET4L0D2PodBE="},
    };
    // Headers is a sequence, so this comparison covers the order of the entries as well as their
    // values.
    EXPECT_EQ(headers, expected);
}

// Without parameters the signed text ends with the path itself. A trailing "?" would change the
// signature.
TEST(ScanHttpClient, WithoutParametersThePathAloneIsSigned) {
    Request request;
    request.path = "/p";
    request.accessKeyId = "id";
    request.accessKeySecret = "k";
    auto headers = HttpClient::SignatureHeader(request, "1B2M2Y8AsgTpgAmY7PhCfg==", "n", March5);
    // Authorization is the last header added, so back() reads it. A header appended after it would
    // break this check.
    EXPECT_EQ(headers.back().second, "acs id:UdTu6YIxK+rKn0IYLGOkT1HBLmk=");
}

// The dump is compared as text, so key order counts too. An absent clientInfo becomes a single
// null, while one with only ip set is written as an object with null for its other members. An
// unset time is written as 0, not null.
TEST(ScanBizData, JsonFormWritesEmptyMembersAsNull) {
    TextTask text;
    text.content = "你好";
    text.dataId = "id-1";
    text.time = 123;
    ImageTask image;
    image.url = "http://img";
    // The member must hold an object before ip can be set through it.
    image.clientInfo = ClientInfo{};
    image.clientInfo->ip = "127.0.0.1";
    BizData data{"duvez", {"antispam"}, {text, image}};
    EXPECT_EQ(ToJson(data).dump(),
              R"({"bizType":"duvez","scenes":["antispam"],"tasks":[)"
              R"({"content":"你好","clientInfo":null,"dataId":"id-1","time":123},)"
              R"({"url":"http://img","clientInfo":{"sdkVersion":null,"cfgVersion":null,"userType":null,)"
              R"("userId":null,"userNick":null,"avatar":null,"imei":null,"imsi":null,"umid":null,)"
              R"("ip":"127.0.0.1","os":null,"channel":null,"hostAppName":null,"hostPackage":null,)"
              R"("hostVersion":null},"dataId":null,"time":0}]})");
}

// Environment variables belong to the whole process, so they are cleared before and after a test.
// Values from the caller's shell then cannot change a result, and values set here do not reach
// later tests.
class ScanSettingsEnvironment : public testing::Test {
protected:
    // A variable that FromEnvironment reads has to be listed here too, or a value set by one test
    // stays for the next.
    static constexpr const char* Names[] = {"HALVOR_SCAN_ACCESS_KEY_ID", "HALVOR_SCAN_ACCESS_KEY_SECRET",
                                            "HALVOR_SCAN_REGION",        "HALVOR_SCAN_ENDPOINT",
                                            "HALVOR_SCAN_PROTOCOL",      "HALVOR_SCAN_TIMEOUT_MS"};
    void SetUp() override {
        for (const char* name : Names) unsetenv(name);
    }
    void TearDown() override { SetUp(); }
};

// Missing credentials are not an error at this point: they load as empty strings. FromEnvironment
// also takes values from halvor::Settings, so these defaults hold only while no scan fields are
// loaded there.
TEST_F(ScanSettingsEnvironment, DefaultsWhenUnset) {
    ScanSettings settings = ScanSettings::FromEnvironment();
    EXPECT_EQ(settings.accessKeyId, "");
    EXPECT_EQ(settings.accessKeySecret, "");
    EXPECT_EQ(settings.regionId, "cn-shanghai");
    EXPECT_EQ(settings.endpoint, "");
    EXPECT_EQ(settings.protocol, "https");
    EXPECT_EQ(settings.timeout, 5000ms);
}

// The values differ from the defaults, so a variable that is not read shows up. The timeout is a
// plain number of milliseconds.
TEST_F(ScanSettingsEnvironment, ReadsEveryVariable) {
    setenv("HALVOR_SCAN_ACCESS_KEY_ID", "id", 1);
    setenv("HALVOR_SCAN_ACCESS_KEY_SECRET", "secret", 1);
    setenv("HALVOR_SCAN_REGION", "cn-beijing", 1);
    setenv("HALVOR_SCAN_ENDPOINT", "scan.example.com", 1);
    setenv("HALVOR_SCAN_PROTOCOL", "http", 1);
    setenv("HALVOR_SCAN_TIMEOUT_MS", "1500", 1);
    ScanSettings settings = ScanSettings::FromEnvironment();
    EXPECT_EQ(settings.accessKeyId, "id");
    EXPECT_EQ(settings.accessKeySecret, "secret");
    EXPECT_EQ(settings.regionId, "cn-beijing");
    EXPECT_EQ(settings.endpoint, "scan.example.com");
    EXPECT_EQ(settings.protocol, "http");
    EXPECT_EQ(settings.timeout, 1500ms);
}

// The identifier is given in both places and the environment wins. Endpoint and timeout have no
// variable set, so the file's values come through.
TEST_F(ScanSettingsEnvironment, SettingsFileFillsTheFieldsAndTheEnvironmentOverrides) {
    auto path = std::filesystem::temp_directory_path() / "halvor-scan-settings.toml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFile reads it.
    std::ofstream(path) << "[moderation]\nscan_endpoint = \"file.example.com\"\nscan_timeout_ms = 800\n"
                           "scan_access_key_id = \"file-id\"\n";
    // LoadFile changes the settings shared by the process, so a copy is kept and put back once the
    // scan settings have been read.
    halvor::Settings saved = halvor::Settings::Current();
    halvor::Settings::LoadFile(path.string());
    setenv("HALVOR_SCAN_ACCESS_KEY_ID", "env-id", 1);
    ScanSettings settings = ScanSettings::FromEnvironment();
    halvor::Settings::Current() = saved;
    EXPECT_EQ(settings.endpoint, "file.example.com");
    EXPECT_EQ(settings.timeout, 800ms);
    EXPECT_EQ(settings.accessKeyId, "env-id");
}

TEST_F(ScanSettingsEnvironment, RejectsMalformedValues) {
    // Zero and -5 are numbers but give no usable timeout. "12ms" starts with a number, so the
    // whole text has to be checked and not just its leading digits.
    for (const char* timeout : {"0", "-5", "12ms", "abc"}) {
        setenv("HALVOR_SCAN_TIMEOUT_MS", timeout, 1);
        EXPECT_THROW(ScanSettings::FromEnvironment(), std::runtime_error) << timeout;
    }
    // Without this the loop's last value, "abc", would still cause the exception and the protocol
    // check would prove nothing.
    unsetenv("HALVOR_SCAN_TIMEOUT_MS");
    setenv("HALVOR_SCAN_PROTOCOL", "ftp", 1);
    EXPECT_THROW(ScanSettings::FromEnvironment(), std::runtime_error);
}

} // namespace
} // namespace halvor::ScanCore
