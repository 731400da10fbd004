/*
 * Keeps a control and its Qt widget in step for the kinds that have a binding of their own. A link
 * observes its control and passes changes to the kind's appliquer, while transmettre carries the
 * user's actions the other way. Two guards, application_ and transmission_, stop one direction
 * from echoing into the other. The screen sizes the program reads are also taken from Qt here.
 */
#include "platform/qt/qt_control_kinds.h"

#include "platform/check_box.h"
#include "platform/combo_box.h"
#include "platform/command_buttons.h"
#include "platform/edit_box.h"
#include "platform/list_box.h"
#include "platform/radio_group.h"
#include "platform/screen.h"
#include "platform/scroll_bar.h"
#include "platform/splitter.h"
#include "platform/track_bar.h"

#include <QGuiApplication>
#include <QScreen>

namespace valdore {

LienExterne::LienExterne(Controle& c, QWidget* w) : c_(&c), w_(w) { c.ajouter_observateur(this); }

LienExterne::~LienExterne() {
  if (c_) c_->retirer_observateur(this);
}

void LienExterne::changement(Observable&, const Changement& ch) {
  // The control is going away: clearing its pointer here keeps the destructor from unregistering
  // from it later.
  if (ch.aspect == Aspect::destruction) {
    c_ = nullptr;
    oublier();
    return;
  }
  // Changes made during transmettre are dropped because it ends with appliquer_tout. w_ becomes
  // null by itself when Qt deletes the widget first.
  if (!c_ || !w_ || transmission_) return;
  ++application_;
  appliquer(ch);
  --application_;
}

void LienExterne::detacher() {
  if (c_) c_->retirer_observateur(this);
  c_ = nullptr;
  oublier();
}

void LienExterne::appliquer_tout() {
  if (!c_ || !w_) return;
  ++application_;
  // The order matters: the edit box, for one, needs its maximum length before its text, and its
  // text before its caret.
  for (Aspect a : {Aspect::apparence, Aspect::texte, Aspect::contenu, Aspect::selection})
    appliquer(Changement{a});
  --application_;
}

std::unique_ptr<LienExterne> creer_lien_externe(Controle& c, QWidget* parent) {
  std::unique_ptr<LienExterne> l;
  if (dynamic_cast<ZoneSaisie*>(&c))
    l = lier_zone_saisie(c, parent);
  else if (dynamic_cast<GroupeRadio*>(&c))
    l = lier_groupe_radio(c, parent);
  else if (dynamic_cast<BoutonCommande*>(&c) || dynamic_cast<BoutonRapide*>(&c))
    l = lier_bouton_commande(c, parent);
  else if (dynamic_cast<ListeDeroulante*>(&c))
    l = lier_liste_deroulante(c, parent);
  else if (dynamic_cast<BoiteListe*>(&c))
    l = lier_boite_liste(c, parent);
  else if (dynamic_cast<BarreDefilement*>(&c))
    l = lier_barre_defilement(c, parent);
  else if (dynamic_cast<BarreDeSuivi*>(&c))
    l = lier_barre_de_suivi(c, parent);
  else if (dynamic_cast<BoiteAMarque*>(&c))
    l = lier_case_a_cocher(c, parent);
  else if (dynamic_cast<Separateur*>(&c))
    l = lier_separateur(c, parent);
  // Done once the link is complete, since a call from the base constructor could not reach the
  // derived appliquer.
  if (l) l->appliquer_tout();
  return l;
}

void installer_ecran_qt() {
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect r = s->geometry();
    fixer_taille_ecran(r.width(), r.height());
  }
  std::vector<Moniteur> m;
  for (QScreen* s : QGuiApplication::screens()) {
    const QRect r = s->geometry();
    m.push_back({r.left(), r.top(), r.width(), r.height()});
  }
  fixer_moniteurs(std::move(m));
}

}  // namespace valdore
