/*
 * Turns a help anchor into the URL of a local page and passes it to a replaceable backend, by
 * default the desktop's browser. The anchor table gives a page and fragment, Resources finds the
 * page's file, and the two are joined into a file URL. The backend and the table are created on
 * first use and kept in function statics.
 */
#include "platform/resources/HelpViewer.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <fstream>
#include <sstream>

#include "platform/resources/LocalizedStrings.h"
#include "platform/resources/Resources.h"

namespace platform {

namespace {

constexpr char const* helpFolder = "help";
constexpr char const* indexPage = "index.html";

class BrowserBackend : public HelpViewer::Backend {
public:
    bool openURL(std::string const& url) override
    {
        // StrictMode takes the URL as already encoded, which urlForHelpAnchor sees to with
        // FullyEncoded.
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
};

std::unique_ptr<HelpViewer::Backend>& currentBackend()
{
    static std::unique_ptr<HelpViewer::Backend> backend = std::make_unique<BrowserBackend>();
    return backend;
}

// The book's table of anchors; empty when it is missing or malformed, so that every anchor opens the index.
LocalizedStrings const& anchorTable()
{
    static LocalizedStrings const table = [] {
        auto path = Resources::pathForResource("anchors", "strings", helpFolder);
        if (!path)
            return LocalizedStrings();
        std::ifstream file(*path);
        std::stringstream text;
        text << file.rdbuf();
        return LocalizedStrings::parse(text.str()).value_or(LocalizedStrings());
    }();
    return table;
}

// "page.html#part" for a known anchor, the index page otherwise.
std::pair<std::string, std::string> pageAndFragment(std::string const& anchor)
{
    auto const& table = anchorTable();
    // Checked first, since string() answers the key itself for an unknown anchor, which would then
    // pass for a page name.
    if (anchor.empty() || !table.contains(anchor))
        return {indexPage, {}};
    auto const& target = table.string(anchor);
    auto hash = target.find('#');
    if (hash == std::string::npos)
        return {target, {}};
    // "loop-block.html#loop-block" splits into "loop-block.html" and "loop-block"; the "#" belongs
    // to neither.
    return {target.substr(0, hash), target.substr(hash + 1)};
}

} // namespace

std::optional<std::string> HelpViewer::urlForHelpAnchor(std::string const& anchor, std::string const& book)
{
    if (book != localizedString("CFBundleHelpBookName"))
        return std::nullopt;
    auto [page, fragment] = pageAndFragment(anchor);
    // The extension is empty because the page name already carries its own.
    auto path = Resources::pathForResource(page, {}, helpFolder);
    if (!path)
        return std::nullopt;
    auto url = QUrl::fromLocalFile(QString::fromStdString(*path));
    if (!fragment.empty())
        url.setFragment(QString::fromStdString(fragment));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

bool HelpViewer::openHelpAnchor(std::string const& anchor, std::string const& book)
{
    auto url = urlForHelpAnchor(anchor, book);
    return url && currentBackend()->openURL(*url);
}

std::unique_ptr<HelpViewer::Backend> HelpViewer::setBackend(std::unique_ptr<Backend> backend)
{
    auto old = std::move(currentBackend());
    // Never left null, as openHelpAnchor calls the backend without a check.
    currentBackend() = backend ? std::move(backend) : std::make_unique<BrowserBackend>();
    return old;
}

} // namespace platform
