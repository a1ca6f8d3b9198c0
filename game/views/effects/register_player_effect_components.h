#pragma once

// Registers PlayerFxController and AttractionField.
void RegisterPlayerEffectComponents();
