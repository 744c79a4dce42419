// The group and the year that the intros show on screen. The text pages
// spell them from here; the artwork tool reads the logo, the group's name in
// capitals, from assets/logo/<group>.txt; and the release takes them from
// here as well (scripts/lib/release.sh reads the two lines below):
// FILE_ID.DIZ, README.TXT and the archive's name.
#pragma once

#define INTRO_GROUP "valkorine"
#define INTRO_YEAR "1996"
