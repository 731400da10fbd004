#include "referees_pistes/piste_table_view.h"

#include <map>

namespace valdore {

namespace {
std::map<const TFicheEntites*, VueTablePistes*>& vues() {
  static std::map<const TFicheEntites*, VueTablePistes*> v;
  return v;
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
