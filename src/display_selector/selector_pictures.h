// The pictures of the selector's buttons (16 by 16 XPM images shipped in
// resources/ValdoreSwitch, compiled into the program): move up and down in the group, run and
// pause the script, previous and next program, close the computer.
#pragma once

namespace valdore {

const char* image_monter();
const char* image_descendre();
const char* image_lancer();
const char* image_pause();
const char* image_precedent();
const char* image_suivant();
const char* image_fermer();

}  // namespace valdore
