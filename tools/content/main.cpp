// halvor-content: builds and publishes the game's content.
#include "app/CommandLine.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>

#include "ContentBuilder.h"
#include "ContentPublisher.h"
#include "CompileWordsCommand.h"
#include "KeyFile.h"
#include "ScriptBundleCommand.h"

namespace {

// Shared by keygen and pubkey, so both print the same line for the same key.
void PrintPublicKey(const std::string& publicKey) {
    std::cout << "public key (setting hotupdate.index_public_key): " << publicKey << "\n";
}

// HALVOR_TEST_PUBLISH_KILL_AFTER=K: the publisher kills itself after the K-th rename of its switch, so
// tests can check what a client finds on a server whose publisher died at that moment.
std::function<void(int)> KillAfterStepForTests() {
    const char* value = std::getenv("HALVOR_TEST_PUBLISH_KILL_AFTER");
    // Unset or empty gives an empty function, so a normal publish has no step callback.
    if (!value || !*value) return {};
    // K=2 stops the publisher right after its second rename. Text that is not a number becomes 0,
    // the step reported once the new tree is staged and nothing is renamed yet.
    const int at = std::atoi(value);
    return [at](int step) {
        // SIGKILL cannot be caught, so no destructor or cleanup runs, just as in a sudden death of
        // the process.
        if (step == at) std::raise(SIGKILL);
    };
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Builds the content bundles and lays them out for the package and the content server."};
    // CLI11 then accepts exactly one subcommand, so one branch of the chain below runs.
    app.require_subcommand(1);

    // Bound to options of several subcommands: build and publish both fill out, keygen and pubkey
    // both fill keyFile. They cannot clash, as one subcommand is parsed per run.
    std::string src, out, serverDir, signKey, keyFile;
    int version = 0;
    auto* build = app.add_subcommand("build", "Build SRC into OUT (bundles, manifest, files.txt, version.txt)");
    build->add_option("SRC", src, "content source tree")->required();
    build->add_option("OUT", out, "output folder, laid out as the package's streaming folder")->required();
    build->add_option("--version", version, "content version written to version.txt")->required();

    auto* publish = app.add_subcommand("publish", "Lay OUT out as a content server tree in SERVERDIR");
    publish->add_option("OUT", out, "a folder written by build")->required();
    publish->add_option("SERVERDIR", serverDir, "content server folder")->required();
    publish->add_option("--sign-key", signKey, "private key (from keygen): also write files.txt.sig");

    bool force = false;
    auto* keygen = app.add_subcommand("keygen", "Make a key pair for signing files.txt");
    keygen->add_option("KEYFILE", keyFile, "private key file to write (keep it off the content server)")->required();
    keygen->add_flag("--force", force, "replace an existing KEYFILE");

    auto* pubkey = app.add_subcommand("pubkey", "Print the public key of a key file written by keygen");
    pubkey->add_option("KEYFILE", keyFile, "private key file")->required();

    std::string list, wordFile;
    auto* words = app.add_subcommand("compile-words", "Compile a sensitive-word list into the word file");
    words->add_option("LIST", list, "word list")->required();
    words->add_option("OUT", wordFile, "word file to write")->required();

    // The macro returns from main on a bad command line or a help request, so the code below sees
    // the required arguments filled in.
    CLI11_PARSE(app, argc, argv);
    try {
        if (*build) {
            auto report = halvor::content::BuildContent(src, out, version);
            std::cout << "built " << report.bundles << " bundles from " << report.assets << " assets into " << out
                      << "\n";
            // Script bundles: after the asset step, which keeps OUT/lua; this step re-indexes OUT.
            int scripts = halvor::content::BuildScriptBundles(src, out);
            std::cout << "built " << scripts << " script bundles into " << out << "\n";
        } else if (*publish) {
            // Without --sign-key the string is empty and becomes an empty path, which publishes an
            // unsigned tree.
            int n = halvor::content::PublishContent(out, serverDir, signKey, KillAfterStepForTests());
            std::cout << "published " << n << " files into " << serverDir << (signKey.empty() ? "" : ", signed")
                      << "\n";
        } else if (*keygen) {
            std::string publicKey = halvor::content::WriteKeyPair(keyFile, force);
            std::cout << "private key written to " << keyFile << "\n";
            PrintPublicKey(publicKey);
        } else if (*pubkey) {
            PrintPublicKey(halvor::content::PublicKeyOfFile(keyFile));
        } else if (*words) {
            // The one command that picks its own exit status; the others end with 0, or with 1
            // through the catch below.
            return halvor::RunCompileWords(list, wordFile);
        }
    } catch (const std::exception& e) {
        std::cerr << "halvor-content: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
