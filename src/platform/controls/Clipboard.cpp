/*
 * Passes text to and from a replaceable backend, which is never null: a clipboard starts with one
 * that holds the text in memory.
 */
#include "platform/controls/Clipboard.h"

namespace platform {

namespace {

class InProcessBackend : public Clipboard::Backend {
public:
    std::string string() const override { return _text; }
    void setString(std::string text) override { _text = std::move(text); }

private:
    std::string _text;
};

} // namespace

Clipboard::Clipboard()
    : _backend(std::make_unique<InProcessBackend>())
{
}

Clipboard& Clipboard::general()
{
    // Created on first use and separate from the primary selection's object, so a backend set on
    // one leaves the other alone.
    static Clipboard clipboard;
    return clipboard;
}

Clipboard& Clipboard::primarySelection()
{
    static Clipboard clipboard;
    return clipboard;
}

std::string Clipboard::string() const
{
    return _backend->string();
}

void Clipboard::setString(std::string text)
{
    _backend->setString(std::move(text));
}

void Clipboard::setBackend(std::unique_ptr<Backend> backend)
{
    // The old backend is destroyed and its text isn't carried over to the new one.
    _backend = backend ? std::move(backend) : std::make_unique<InProcessBackend>();
}

} // namespace platform
