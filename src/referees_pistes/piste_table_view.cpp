#include "referees_pistes/piste_table_view.h"

#include <map>

namespace valdore {

namespace {
// Never destroyed: the tables that detach their view at the program's end may outlive any
// static made after them, and a map destroyed first would be used after its end.
std::map<const TFicheEntites*, VueTablePistes*>& vues() {
  static auto* const v = new std::map<const TFicheEntites*, VueTablePistes*>;
  return *v;
}
}  // namespace

VueTablePistes* vue_table_pistes(TFicheEntites& t) {
  auto it = vues().find(&t);
  return it == vues().end() ? nullptr : it->second;
}

void attacher_vue_table_pistes(TFicheEntites& t, VueTablePistes* vue) {
  if (vue)
    vues()[&t] = vue;
  else
    vues().erase(&t);
}

}  // namespace valdore
