#pragma once

class BTDocument;

// The window description "BTDocument": builds a project window for its document and fills the document's outlets.
// The controls are bound to the document's settings both ways, with the bounds of what the document may create:
// the duration field takes seconds up to the longest sound, the frequency slider and field take octaves within
// the largest frequency either way; other text is refused and the value before comes back. Create is enabled
// while the document is ready to create. Main thread only.
class BTDocumentWindow {
public:
    static void build(BTDocument& document);
};
