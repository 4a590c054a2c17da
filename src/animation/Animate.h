#pragma once

// Whether a change glides over time or happens at once.
enum class Animate { No, Yes };
