#pragma once

class GameData;
class EventPayload;

// The shared game record as the screens reach it: Main's, unless a tool or test has put
// another one in its place. Null when there is neither.
GameData* MenuGameData();
// Replaces Main's record for the screens; null goes back to Main's.
void SetMenuGameData(GameData* data);

// A handler's payload; a publication without one reads as an empty payload, so a missing
// key fails loudly in the reader instead of dereferencing null.
const EventPayload& PayloadOf(const EventPayload* data);
