#pragma once

// Marks an editor-set field as shown but not editable by tools; nothing reads it at run
// time.
struct ReadOnlyAttribute {};
