#pragma once

// Registers GlobalReferences and LevelKillHeight with their editor-set fields. Safe to call
// twice.
void RegisterLevelComponents();
