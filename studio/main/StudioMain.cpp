// brevanta-studio: the studio's command line for the catalogue and the server.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "studio/Catalogue.h"
#include "studio/CatalogueCheck.h"
#include "studio/ContactSheet.h"
#include "studio/ContentBuild.h"
#include "studio/DocumentBuilder.h"
#include "studio/HouseAdsCommands.h"
#include "studio/HttpClient.h"
#include "studio/LikenessCheck.h"
#include "studio/Publisher.h"
#include "studio/PushCommand.h"
#include "studio/SecretFile.h"
#include "studio/ServerReports.h"
#include "studio/StudioApi.h"
#include "studio/TerminalText.h"

namespace {

using studio::Catalogue;

// Parses one subcommand with its options, runs it and turns the outcome into an exit code. check,
// build and publish load the catalogue through LoadChecked, so a catalogue with problems is
// neither built nor uploaded; sheet only warns about them and draws anyway. The subcommands that
// read from the server share Fetch, which takes the path to ask for and the function that formats
// the answer. Results go to standard output, warnings and errors to standard error, so the output
// can be piped. The helpers print their own error before they report failure, and main then only
// has to return.
struct CheckOptions {
    studio::CatalogueCheck::Options catalogue;
    // Alike pictures are printed as warnings and do not fail the check.
    bool likenessWarnings = false;
};

// Folder and problem text are cleaned together as one string, so the folder name cannot carry
// control characters through either; the prefix is a literal and stays outside. An empty list
// prints nothing.
void Print(const std::string& folder, const std::vector<studio::Problem>& problems, const char* prefix) {
    // Entries quote answers, which may hold anything.
    for (const auto& problem : problems)
        std::cerr << prefix << studio::TerminalText::Clean(folder + "/" + problem.Text()) << "\n";
}

// Loads and checks; prints every problem. None when there was any. With the
// art build's pictures, also finds pictures a player could not tell apart.
std::optional<Catalogue> LoadChecked(const std::string& folder, const CheckOptions& options) {
    // One list gathers what loading and checking find, in that order. The check runs even when
    // loading already reported something, so one run shows both kinds.
    std::vector<studio::Problem> problems;
    auto catalogue = Catalogue::Load(folder, problems);
    const auto found = studio::CatalogueCheck::Run(catalogue, options.catalogue);
    problems.insert(problems.end(), found.begin(), found.end());
    // Comparing pictures needs the art build's files, so without an images folder this whole step
    // is skipped and only the catalogue's own checks count.
    if (options.catalogue.images) {
        const auto likeness = studio::LikenessCheck::Run(catalogue, *options.catalogue.images);
        // The closest pair is printed even when it is no problem, to show how much room is left.
        // It does not touch the problem list, so it cannot change the result.
        if (likeness.nearest) {
            const auto& pair = *likeness.nearest;
            std::cerr << "nearest pictures of different answers: " << pair.first << " and " << pair.second << " ("
                      << studio::LikenessCheck::Describe(pair.move, pair.distance) << ")\n";
        }
        // With the flag set the alike pairs are printed here and never join the problem list, so a
        // catalogue with no other fault is still returned.
        if (options.likenessWarnings) {
            Print(folder, likeness.problems, "warning: ");
            if (!likeness.problems.empty())
                std::cerr << "warning: " << likeness.problems.size() << " pairs of alike pictures in " << folder << "\n";
        } else {
            // Without the flag they become ordinary problems: they are printed and counted with
            // the rest below, and even one makes the function return none.
            problems.insert(problems.end(), likeness.problems.begin(), likeness.problems.end());
        }
    }
    Print(folder, problems, "");
    // Load errors, check findings and merged likeness problems are all counted here: 1 gives "1
    // problem in", 3 gives "3 problems in".
    if (!problems.empty()) {
        std::cerr << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << folder << "\n";
        return std::nullopt;
    }
    return catalogue;
}

// Problems in the catalogue are only warnings here, and whatever could be loaded is drawn. The
// exit code depends on the sheets alone: 0 when each one rendered with all its pictures, otherwise
// 1.
int DrawSheets(const std::string& folder, const std::string& images, const std::string& out, const std::string& rsvg) {
    std::vector<studio::Problem> problems;
    const auto catalogue = Catalogue::Load(folder, problems);
    Print(folder, problems, "warning: ");
    int failures = 0;
    for (const auto& sheet : studio::ContactSheet::Compose(catalogue, images)) {
        // Missing pictures are named first, but the sheet is still rendered without them.
        for (const auto& picture : sheet.missing)
            std::cerr << "brevanta-studio: " << sheet.file << ": no picture " << images << "/" << picture << "\n";
        std::string error;
        // One failed render does not stop the others. The continue skips the success line and also
        // the missing-picture test below, so a sheet that fails both ways counts once.
        if (!studio::ContactSheet::Render(sheet, out, rsvg, error)) {
            std::cerr << "brevanta-studio: " << error << "\n";
            ++failures;
            continue;
        }
        std::cout << out << "/" << sheet.file << ": " << sheet.pictures << " pictures\n";
        // Counts the sheet, not its pictures: a sheet lacking five pictures adds 1. It is still
        // written and listed, but the run ends with exit code 1.
        if (!sheet.missing.empty()) ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// None means the reason has already been printed, so callers return without a message of their
// own.
std::optional<std::string> ReadSecret(const std::string& path) {
    std::string error;
    auto secret = studio::SecretFile::Read(path, error);
    if (!secret) std::cerr << "brevanta-studio: " << error << "\n";
    return secret;
}

// Fills the settings that the cloud documents are built from. False means the reason is already
// printed and the settings must not be used, since serverBase may have been set before the key
// file failed.
bool Settings(const std::string& base, const std::string& keyFile, studio::DocumentBuilder::Settings& settings) {
    if (!studio::StudioApi::IsServerUrl(base)) {
        std::cerr << "brevanta-studio: the server base must be an http:// or https:// address\n";
        return false;
    }
    settings.serverBase = base;
    // Leaving out the key file is allowed: it warns, leaves countryKey untouched and returns true.
    // A key file that is named but cannot be read is an error, so a mistyped path does not pass as
    // "no key".
    if (keyFile.empty()) {
        std::cerr << "brevanta-studio: no --country-key-file: ipLink carries an empty key and the country lookup "
                     "will refuse it\n";
        return true;
    }
    const auto key = ReadSecret(keyFile);
    if (!key) return false;
    settings.countryKey = *key;
    return true;
}

// Does one authorised GET and prints the formatted body. The path goes to the server as given, so
// the caller must already have escaped any value typed by the user.
int Fetch(const std::string& server, const std::string& tokenFile, const std::string& path,
          std::optional<std::string> (*format)(std::string_view)) {
    // Checked before the token file is read, so a mistyped address ends the run before the token
    // is loaded or anything is sent.
    if (!studio::StudioApi::IsServerUrl(server)) {
        std::cerr << "brevanta-studio: --server must be an http:// or https:// address\n";
        return 1;
    }
    const auto token = ReadSecret(tokenFile);
    if (!token) return 1;
    studio::StudioApi api(server, *token);
    const auto result = api.Get(path);
    if (!result.ok) {
        std::cerr << "brevanta-studio: " << result.error << "\n";
        return 1;
    }
    // The formatter returns none when it cannot make sense of the body. Nothing has been written
    // to standard output by then, so a piped reader gets no half answer.
    const auto text = format(result.body);
    if (!text) {
        std::cerr << "brevanta-studio: the server's answer to " << path << " is not in the expected form\n";
        return 1;
    }
    std::cout << *text;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"brevanta-studio: checks, builds and publishes the catalogue; reads messages and leaderboards"};
    // Exactly one subcommand must be given; with none, parsing fails and main returns at
    // CLI11_PARSE.
    app.require_subcommand(1);

    // The subcommands share these variables: --server of publish and of messages, for example,
    // both write to server. This works because a single subcommand is parsed per run. A default
    // set here therefore holds for every subcommand that binds the variable.
    std::string catalogue;
    std::string out;
    std::string images;
    std::string footballFlags;
    // This default takes effect for build only. publish uses base just when --server-base was
    // given, and --server otherwise.
    std::string base = "http://127.0.0.1:8640/";
    std::string keyFile;
    std::string server;
    std::string tokenFile;
    std::string type;
    std::string period;
    std::string country;
    int limit = 100;
    bool dryRun = false;
    bool noWriteBack = false;
    bool likenessWarnings = false;

    auto* check = app.add_subcommand("check", "Check a catalogue; exits 1 when it has problems");
    check->add_option("CATALOGUE", catalogue, "The catalogue folder")->required();
    check->add_option("--images", images, "The art build's Images/ folder, to check the picture files");
    check->add_option("--football-flags", footballFlags, "The art build's FootballFlags/ folder, to check the flags");
    check->add_flag("--likeness-warnings", likenessWarnings,
                    "Report pictures that look alike as warnings instead of problems");

    std::string rsvg = "rsvg-convert";
    auto* sheet = app.add_subcommand("sheet", "Draw a contact sheet per category: every question's picture and answer");
    sheet->add_option("CATALOGUE", catalogue, "The catalogue folder")->required();
    sheet->add_option("--images", images, "The art build's Images/ folder")->required();
    sheet->add_option("--out", out, "The folder to write sheet_NN_<category>.png into")->required();
    sheet->add_option("--rsvg", rsvg, "The rsvg-convert program");

    auto* build = app.add_subcommand("build", "Write the packaged db, names and the cloud documents");
    build->add_option("CATALOGUE", catalogue, "The catalogue folder")->required();
    build->add_option("--out", out, "The content folder")->required();
    build->add_option("--server-base", base, "The studio server's base address the settings point at");
    build->add_option("--country-key-file", keyFile, "File with the country lookup's access key");

    auto* publish = app.add_subcommand("publish", "Upload what changed to the studio server");
    publish->add_option("CATALOGUE", catalogue, "The catalogue folder")->required();
    publish->add_option("--server", server, "The studio server's address")->required();
    publish->add_option("--token-file", tokenFile, "File with the studio token")->required();
    publish->add_option("--images", images, "The art build's Images/ folder");
    // The option is kept because base is never empty by default; only its count tells whether the
    // user gave an address.
    auto* publicBase =
        publish->add_option("--server-base", base, "The base address players reach the server at (default: --server)");
    publish->add_option("--country-key-file", keyFile, "File with the country lookup's access key");
    publish->add_flag("--dry-run", dryRun, "Report what would change and send nothing");
    publish->add_flag("--no-write-back", noWriteBack, "Leave the catalogue's version numbers as they are");

    auto* messages = app.add_subcommand("messages", "List the players' write-to-us messages");
    messages->add_option("--server", server, "The studio server's address")->required();
    messages->add_option("--token-file", tokenFile, "File with the studio token")->required();

    auto* leaderboard = app.add_subcommand("leaderboard", "Show a leaderboard period's rows");
    leaderboard->add_option("--server", server, "The studio server's address")->required();
    leaderboard->add_option("--token-file", tokenFile, "File with the studio token")->required();
    leaderboard->add_option("--type", type, "allTime, week or month (or 16, 17, 18)")->required();
    leaderboard->add_option("--period", period, "Period id (default: the current one)");
    leaderboard->add_option("--country", country, "Two-letter country code");
    // The range is enforced while parsing, so 0 or 10001 is refused before any request is made.
    leaderboard->add_option("--limit", limit, "Rows to show")->check(CLI::Range(1, 10000));

    // These options are written straight into the struct that PushCommand::Run receives whole, so
    // push shares none of the variables above. The parser requires neither --to nor --all.
    studio::PushCommand::Options pushOptions;
    auto* push = app.add_subcommand("push", "Queue a gift of coins or hints for one game or for every game");
    push->add_option("--server", pushOptions.server, "The studio server's address")->required();
    push->add_option("--token-file", pushOptions.tokenFile, "File with the studio token")->required();
    push->add_option("--type", pushOptions.type, "coins or hints")->required();
    push->add_option("--amount", pushOptions.amount, "How many, 1 to 1000000")->required();
    push->add_option("--to", pushOptions.to, "One game's push token");
    push->add_flag("--all", pushOptions.all, "Every registered game");

    auto* periods = app.add_subcommand("periods", "Show the current period id of each leaderboard type");
    periods->add_option("--server", server, "The studio server's address")->required();
    periods->add_option("--token-file", tokenFile, "File with the studio token")->required();

    auto* ads = app.add_subcommand("ads", "List or publish the house ads the game shows for rewards");
    // ads alone is a parse error: it needs list or publish after it. That is why the dispatch
    // below asks adsList and adsPublish, not ads.
    ads->require_subcommand(1);
    auto* adsList = ads->add_subcommand("list", "Show the ad inventory as the game receives it");
    adsList->add_option("--server", server, "Studio server address")->required();
    adsList->add_option("--token-file", tokenFile, "File with the studio token")->required();
    std::string inventory;
    auto* adsPublish = ads->add_subcommand("publish", "Upload the clips' pictures and replace the ad inventory");
    // ExistingFile, and ExistingDirectory on the next option, reject a wrong path during parsing,
    // before the token is read or a picture uploaded.
    adsPublish->add_option("inventory", inventory, "The inventory file (JSON)")->required()->check(CLI::ExistingFile);
    adsPublish->add_option("--pictures", images, "Folder with the clips' pictures")->required()->check(CLI::ExistingDirectory);
    adsPublish->add_option("--server", server, "Studio server address")->required();
    adsPublish->add_option("--token-file", tokenFile, "File with the studio token")->required();

    // The macro returns from main on a parse error and also after --help. All options must be
    // registered above it, and their variables hold the user's values only below it.
    CLI11_PARSE(app, argc, argv);

    CheckOptions checkOptions;
    // Set only when a folder was given: LoadChecked takes a present value as the request to
    // compare pictures, so an empty path must not be stored.
    if (!images.empty()) checkOptions.catalogue.images = images;
    if (!footballFlags.empty()) checkOptions.catalogue.footballFlags = footballFlags;
    checkOptions.likenessWarnings = likenessWarnings;

    if (check->parsed()) {
        if (!LoadChecked(catalogue, checkOptions)) return 1;
        std::cout << catalogue << ": no problems\n";
        return 0;
    }
    if (sheet->parsed()) return DrawSheets(catalogue, images, out, rsvg);
    if (build->parsed()) {
        // build has no --images option, so the pictures are not compared here; run check with
        // --images for that.
        const auto loaded = LoadChecked(catalogue, checkOptions);
        if (!loaded) return 1;
        studio::DocumentBuilder::Settings settings;
        if (!Settings(base, keyFile, settings)) return 1;
        const auto docs = studio::DocumentBuilder::Build(*loaded, settings);
        std::string error;
        if (!studio::ContentBuild::Write(docs, out, error)) {
            std::cerr << "brevanta-studio: " << error << "\n";
            return 1;
        }
        return 0;
    }
    if (publish->parsed()) {
        // With --images the likeness check runs here too. The flag that softens it belongs to
        // check, so alike pictures stop a publish.
        const auto loaded = LoadChecked(catalogue, checkOptions);
        if (!loaded) return 1;
        if (!studio::StudioApi::IsServerUrl(server)) {
            std::cerr << "brevanta-studio: --server must be an http:// or https:// address\n";
            return 1;
        }
        const auto token = ReadSecret(tokenFile);
        if (!token) return 1;
        studio::Publisher::Options options;
        options.serverUrl = server;
        options.token = *token;
        if (!images.empty()) options.images = images;
        // Two addresses are in play: serverUrl is where this program uploads, serverBase is what
        // the published settings tell the players' games to use. They differ when the studio
        // reaches the server by another route than the players.
        if (!Settings(publicBase->count() > 0 ? base : server, keyFile, options.settings)) return 1;
        options.dryRun = dryRun;
        options.writeBack = !noWriteBack;
        const auto report = studio::Publisher::Publish(*loaded, options);
        // Notes come before the test of ok, so they are shown for a failed publish as well.
        for (const auto& note : report.notes) std::cerr << "brevanta-studio: " << note << "\n";
        if (!report.ok) {
            std::cerr << "brevanta-studio: " << report.error << "\n";
            return 1;
        }
        // A dry run prints the same figures; only the first words tell the two apart.
        std::cout << (dryRun ? "would publish" : "published") << ": database version " << report.databaseVersion
                  << (report.databaseChanged ? " (changed)" : " (unchanged)") << ", settings version "
                  << report.generalVersion << (report.generalChanged ? " (changed)" : " (unchanged)") << ", pictures "
                  << report.imagesUploaded << " uploaded, " << report.imagesUnchanged << " unchanged\n";
        return 0;
    }
    if (messages->parsed()) {
        return Fetch(server, tokenFile, studio::StudioApi::Path({"documents", "WriteToUs"}),
                     studio::ServerReports::Messages);
    }
    if (leaderboard->parsed()) {
        // The type is resolved before Fetch reads the token or contacts the server. A wrong one
        // exits with 2, a usage error, where failed work exits with 1.
        const auto number = studio::ServerReports::LeaderboardType(type);
        if (!number) {
            std::cerr << "brevanta-studio: --type must be allTime, week or month (or 16, 17, 18)\n";
            return 2;
        }
        std::string path = "studio/leaderboard?type=" + *number + "&limit=" + std::to_string(limit);
        // Period and country are typed by the user, so they are escaped to keep a space or "&"
        // inside its value. Left empty, they are omitted from the query altogether.
        if (!period.empty()) path += "&period=" + studio::HttpClient::Escape(period);
        if (!country.empty()) path += "&country=" + studio::HttpClient::Escape(country);
        return Fetch(server, tokenFile, path, studio::ServerReports::Leaderboard);
    }
    if (push->parsed()) return studio::PushCommand::Run(pushOptions, std::cout, std::cerr);
    if (adsList->parsed()) return Fetch(server, tokenFile, "ads/list", studio::HouseAdsCommands::List);
    // This uploads rather than formatting one answer, so it cannot go through Fetch and repeats
    // its order: address, token, then the api.
    if (adsPublish->parsed()) {
        if (!studio::StudioApi::IsServerUrl(server)) {
            std::cerr << "brevanta-studio: --server must be an http:// or https:// address\n";
            return 1;
        }
        const auto token = ReadSecret(tokenFile);
        if (!token) return 1;
        studio::StudioApi api(server, *token);
        const auto report = studio::HouseAdsCommands::Publish(api, inventory, images);
        if (!report.ok) {
            std::cerr << "brevanta-studio: " << report.error << "\n";
            return 1;
        }
        std::cout << "published the ad inventory: " << report.clips << (report.clips == 1 ? " clip\n" : " clips\n");
        return 0;
    }
    if (periods->parsed()) {
        return Fetch(server, tokenFile, "studio/periods", studio::ServerReports::Periods);
    }
    // Each subcommand has a branch above that returns, so this is reached only if a new one is
    // registered without a branch.
    return 2;
}
