#pragma once

// Registers MaterialManager and its editor-set fields (material lists as resource paths,
// colour lists, rotationFrequency). Safe to call twice.
void RegisterUtilComponents();
