// worm.cpp -- the library globals of the sandworm and of the shared messages.
#include "mission.h"

#include "safeguards.h"

char g_messageText[kMessageTextSize];
Vector g_wormStrikePos[kWormSlots];
Vector g_spawnPoint;

void ShowMessage(const MessageStyle& style, const char* text)
{
    if (style.coloured) {
        AddToMessagesBox2(text, style.colour);
    } else {
        AddToMessagesBox(text);
    }
}
