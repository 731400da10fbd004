/*
 * Runs the switch into and out of the FIE mode of the open competition, the list kept under its
 * "dt" property, the document made from that list, and the view of the action history. Leaving the
 * mode needs a written reason: it is asked in the shared text-list window, then goes both into a
 * form to sign and into the history. Entering it is only logged. The click functions do nothing
 * without an open competition or its folder, and the changes they make to the competition mark it
 * as modified. The last function ties them to the main window's menus.
 */
#include "shell/official_rules_commands.h"

#include "base/code_page.h"
#include "base/console.h"
#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "entities/document_versions.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "shell/main_window.h"
#include "ui/dialog_window.h"
#include "ui/help_window.h"

#include <algorithm>

namespace valdore {

namespace {

// The lines of a text cut at CR, LF or CR LF (the last one without a line end).
std::vector<std::string> couper_lignes(const std::string& t) {
  // Empty lines inside the text are kept, but a final line end adds none: "a\r\n\nb\n" gives "a",
  // "" and "b", and an empty text gives no line at all.
  std::vector<std::string> r;
  std::string l;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      r.push_back(l);
      l.clear();
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
    } else {
      l += t[i];
    }
  }
  if (!l.empty()) r.push_back(l);
  return r;
}

bool blanc(const std::string& t) { return trim_espaces(t).empty(); }

// The text-list window as the authorisation sets it, put back on every way out.
// The prompt of several lines stands under the buttons, one label line each.
class GardeMemoAutorisation {
 public:
  GardeMemoAutorisation(TFicheLireMemo& f, int lignes_invite) : f_(f) {
    // OK stays disabled until the text holds something other than blanks, so a reason cannot be
    // confirmed empty.
    f_.BtnOk.fixer_actif(false);
    f_.Memo1.sur_modification = [this] { f_.BtnOk.fixer_actif(!blanc(f_.Memo1.texte())); };
    f_.Label1.fixer_taille_auto(false);
    // The height follows the number of prompt lines at 17 each: four lines give 68.
    f_.Label1.fixer_limites(10, 40, f_.largeur() - 20, 17 * lignes_invite);
  }
  ~GardeMemoAutorisation() {
    // The handler captures this guard, so it must be gone before the guard is; the window itself
    // lives on and DT1Click uses it too.
    f_.Memo1.sur_modification = nullptr;
    f_.BtnOk.fixer_actif(true);
    f_.Label1.fixer_position(10, 10);
    f_.Label1.fixer_taille_auto(true);
  }
  GardeMemoAutorisation(const GardeMemoAutorisation&) = delete;
  GardeMemoAutorisation& operator=(const GardeMemoAutorisation&) = delete;

 private:
  TFicheLireMemo& f_;
};

Alo* liste_textes(const std::vector<std::string>& lignes) {
  std::vector<Alo*> v;
  for (const std::string& l : lignes) v.push_back(StrToChaine(l));
  return TListToListe(v);
}

}  // namespace

std::string invite_autorisation(const std::string& legende, Alo* lignes) {
  std::string p = legende;
  // Walks the list without changing it; a null list simply leaves the legend followed by the
  // request for a reason.
  for (Alo* l = lignes; consp(l); l = cdr(l)) p += "\r" + AloToTexte(car(l));
  p += "\r\r" + majuscules(texte("Motivation")) + " (" + texte("pourquoi") + ")";
  return p;
}

std::string entree_historique_autorisation(const std::string& historique,
                                           const std::string& motif) {
  std::string h = historique;
  // Each line of the reason gets its own "car" entry and blank ones are dropped: "x\n\ny" adds two
  // entries, for x and y.
  for (const std::string& l : couper_lignes(motif))
    if (!blanc(l)) h += "\r  car : " + l;
  return h;
}

std::vector<std::string> lignes_formulaire_autorisation(Alo* lignes, const std::string& motif) {
  // Unlike the history entry, the form keeps the blank lines of the reason. One subject line and a
  // reason of two lines give 8 entries: 1, then 3 for the heading and its spacing, 2, and 2 for
  // the signature.
  std::vector<std::string> r;
  for (Alo* l = lignes; consp(l); l = cdr(l)) r.push_back(AloToTexte(car(l)));
  r.push_back("");
  r.push_back(majuscules(texte("Motivation")));
  r.push_back("");
  for (const std::string& l : couper_lignes(motif)) r.push_back(l);
  r.push_back("");
  r.push_back(texte_maj("signaturePtDT"));
  return r;
}

bool autorisation_action_DT(const std::string& historique, const std::string& legende,
                            Alo* lignes) {
  TFicheLireMemo& f = fiche_lire_memo();
  std::string motif;
  int r = resultats::annuler;
  {
    std::string invite = invite_autorisation(legende, lignes);
    // The prompt is built with CR, but the label is given LF; the count of LF plus one is then the
    // number of lines the guard sizes the label for.
    std::replace(invite.begin(), invite.end(), '\r', '\n');
    GardeMemoAutorisation garde(
        f, static_cast<int>(std::count(invite.begin(), invite.end(), '\n')) + 1);
    r = lire_memo(f, legende, invite, motif, nullptr);
  }
  // A refusal is written to the history as well, so each attempt that reaches this point leaves a
  // trace whatever its outcome.
  if (r != resultats::ok || blanc(motif)) {
    historique_action(historique + "\r  ### " + texte("autorisation_refusee"));
    return false;
  }
  Alo* document = liste_textes(lignes_formulaire_autorisation(lignes, motif));
  information(texte("imprimer_et_signer"));
  // The list is freed here only when no request could be made from it; otherwise it goes with the
  // request and must not be freed again.
  if (Alo* demande = nouvelle_demande_document(false, legende, document, false))
    services_documents().document_new(demande);
  else
    liberer(document);
  historique_action(entree_historique_autorisation(historique, motif));
  return true;
}

void basculer_mode_FIE() {
  Alo* c = competition_courante();
  if (!c) return;
  // Read once before anything changes, since the rest of the function depends on the mode being
  // left, not on the new one.
  const bool quitter = mode_FIE();
  const std::string legende = texte_maj(quitter ? "quitterModeFIE" : "passerModeFIE");
  const std::string historique = quitter ? "### ABANDON du mode FIE" : "+++ Passage en mode FIE";
  if (quitter) {
    Alo* lignes = liste1(StrToChaine(texte_maj("Objet") + ": " + legende));
    // The authorisation writes the history itself, granted or refused, which is why only the other
    // branch logs directly.
    const bool ok = autorisation_action_DT(historique, texte_maj("Autorisation_action"), lignes);
    liberer(lignes);
    if (!ok) return;
  } else {
    historique_action(historique);
  }
  fixer_mode_FIE(!quitter);
  // The mode is held twice, as the running flag and as a property of the competition, and both
  // must change together.
  put_prop(c, quitter ? nullptr : static_cast<Alo*>(sym_vrai()), sym("modeFIE"));
  marquer_modifiee();
  fermer_fenetres_secondaires();
  if (TFicheAppli* a = fiche_appli()) {
    cacher_console();
    a->init_captions();
  }
}

bool hors_mode_FIE() {
  if (!mode_FIE()) return true;
  // The message is shown here, so a caller only has to stop when the result is false.
  information(texte("interdit_FIE"));
  return false;
}

void DT1Click() {
  Alo* c = competition_courante();
  if (!c) return;
  std::string t;
  const int r = lire_memo(fiche_lire_memo(), texte_maj("DT"),
                          texte_maj("DT") + "\r\r" + texte_maj("fournir_composition"), t,
                          get_prop(c, sym("dt")));
  if (r != resultats::ok) return;
  const std::vector<std::string> lignes = couper_lignes(t);
  // The old list was handed to the dialog as its starting content, so it is freed only after the
  // dialog has closed with OK; cancelling leaves it untouched.
  liberer_prop_liste(c, sym("dt"));
  if (!lignes.empty()) put_prop(c, liste_textes(lignes), sym("dt"));
  marquer_modifiee();
}

void DocuDT1Click() {
  Alo* c = competition_courante();
  if (!c) return;
  if (mode_FIE() && !services_documents().document_global_en_cours()) {
    // The version is managed before it is read below, so the document opens with the version just
    // set. This step is skipped while a global document is in progress.
    if (gerer_version_document("DT", c, "DT", texte_maj("DT"), texte_maj("DT"))) marquer_modifiee();
  }
  const VersionDocument v = lire_version_document("DT", c);
  std::vector<std::string> lignes;
  for (Alo* l = get_prop(c, sym("dt")); consp(l); l = cdr(l)) lignes.push_back(AloToTexte(car(l)));
  // The document gets a list of its own, because DT1Click frees the one held by the competition.
  Alo* liste = liste_textes(lignes);
  ouvrir_document_version("." + texte_maj("DT"), liste, v, mode_FIE() ? "FE_FIE_0003" : "");
}

void Historique1Click() {
  const std::string dossier = repertoire_competition();
  if (dossier.empty()) return;
  const std::optional<std::string> octets = lire_fichier(joindre_chemin(dossier, NOM_HISTORIQUE));
  std::string t = majuscules(texte("historiqueActions")) + "\r\r";
  // A file that cannot be read or that contains a zero byte counts as damaged; whatever lines were
  // read are still shown, with the warning after them.
  bool entier = octets.has_value() && octets->find('\0') == std::string::npos;
  if (octets)
    for (const std::string& l : couper_lignes(*octets)) t += l + "\r";
  if (!entier)
    t += " \r### LE FICHIER A ETE DETRUIT OU MODIFIE ###\r### Il est probablement en partie "
         "illisible ###\r";
  t += "\r";
  afficher_texte_aide(t);
}

void installer_commandes_mode_FIE(TFicheAppli& f) {
  if (f.ChangerModeFIE1) f.ChangerModeFIE1->sur_clic = [] { basculer_mode_FIE(); };
  if (f.MenuDT) f.MenuDT->sur_clic = [] { DT1Click(); };
  if (ElementMenu* e = f.element_menu("DocuDT1")) e->sur_clic = [] { DocuDT1Click(); };
  // The entry is added only when the menu lacks it, so a second call does not duplicate it.
  if (f.Comptition1 && !f.Comptition1->trouver("Historique1")) {
    ElementMenu& h = f.Comptition1->ajouter("Historique1", texte_maj("historiqueActions"));
    h.sur_clic = [] { Historique1Click(); };
  }
}

}  // namespace valdore
