#pragma once

namespace platform {

class TextField;

// What a text field tells whoever looks after its text.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // After every edit the user makes: a typed character, a deletion, a cut or a paste.
    virtual void controlTextDidChange(TextField& field) = 0;
};

} // namespace platform
