/*
 * Reads, checks and writes the settings of one piste: its name, its network or serial link and its
 * list of display addresses. lire_parametres_piste fills a ParametresPiste from the entity,
 * valider_parametres_piste normalises and checks it, and ecrire_parametres_piste stores it without
 * repeating most checks, so validation must come first. ancien_nom is kept throughout to tell a
 * rename from an unchanged piste. Mode 1 uses an IP address and port, mode 2 a serial port.
 */
#include "referees_pistes/piste_setup.h"

#include "base/interaction.h"
#include "base/number_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "entities/entity_table.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_state.h"

namespace valdore {

namespace {

// Case and outer blanks do not count, so changing "p1" to "P1" is not a rename.
bool meme_nom(const std::string& a, const std::string& b) {
  return minuscule_trim(a) == minuscule_trim(b);
}

DialogueParametresPiste& dialogue() {
  // Holds the installed dialogue in a local static, empty until
  // installer_dialogue_parametres_piste is called.
  static DialogueParametresPiste d = nullptr;
  return d;
}

}  // namespace

bool ip_valide(const std::string& ip) { return adresse_ipv4_valide(ip); }

bool port_valide(const std::string& port) { return lire_port(port) > 0; }

// Stricter than the sending side: one bad item refuses the whole list. A trailing "+" leaves an
// empty last item and fails too.
bool liste_ip_port_valide(const std::string& liste) {
  if (liste.empty()) return false;
  size_t debut = 0;
  for (;;) {
    const size_t plus = liste.find('+', debut);
    const std::string item =
        liste.substr(debut, plus == std::string::npos ? std::string::npos : plus - debut);
    const size_t dp = item.find(':');
    if (dp == std::string::npos || !ip_valide(item.substr(0, dp)) ||
        !port_valide(item.substr(dp + 1)))
      return false;
    if (plus == std::string::npos) return true;
    debut = plus + 1;
  }
}

ParametresPiste lire_parametres_piste(FichePiste& f) {
  ParametresPiste p;
  Alo* e = f.entite;
  p.ancien_nom = get_prop_texte(e, sym("piste"));
  p.nom = p.ancien_nom;
  p.ip = get_prop_texte(e, sym("Ip"));
  const int port = get_prop_entier(e, sym("port"));
  p.port = port > 0 ? std::to_string(port) : std::string();
  const std::string com = get_prop_texte(e, sym("ComIn"));
  // The IP address wins when both links are set; with neither, network mode is the default.
  p.mode = !p.ip.empty() ? 1 : !com.empty() ? 2 : 1;
  p.ip_sortie = get_prop_texte(e, sym("IpSortie"));
  p.sortie = !p.ip_sortie.empty();
  p.port_com = nom_port(com);
  // Reading also prepares the serial ports of f, but an empty name leaves their current setting
  // alone.
  if (!p.port_com.empty()) f.port_app.reglages.port = p.port_com;
  const std::string ecran = nom_port(get_prop_texte(e, sym("ComOut")));
  if (!ecran.empty()) f.port_ecran.reglages.port = ecran;
  return p;
}

// Returns an empty text when the name is acceptable. With indulgent an empty name passes, which
// allows a mode change before the name is typed.
std::string verifier_nom_piste(ParametresPiste& p, bool indulgent) {
  p.nom = trim_espaces(p.nom);
  if (p.nom.empty()) return indulgent ? "" : texte("il_manque") + " : " + texte("piste");
  // Must precede the search in the table, where the piste would find its own name and be refused
  // as a duplicate.
  if (meme_nom(p.nom, p.ancien_nom)) return "";
  TFicheEntites* t = table_pistes();
  if (t && piste_existe(*t, p.nom)) {
    const std::string m = message("dejaPiste", new Chaine(p.nom));
    p.nom = p.ancien_nom;
    return m;
  }
  return "";
}

// Stops at the first error and returns the key of the field at fault, with the message in m; an
// empty return means all is valid. p is trimmed on the way.
std::string valider_parametres_piste(ParametresPiste& p, std::string& m) {
  m = verifier_nom_piste(p, false);
  if (!m.empty()) return "nom";
  p.ip = trim_espaces(p.ip);
  p.port = trim_espaces(p.port);
  p.ip_sortie = trim_espaces(p.ip_sortie);
  if (p.mode == 1) {
    TFicheEntites* t = table_pistes();
    if (!ip_valide(p.ip))
      m = texte("IP_incorrect");
    else if (t && ip_utilisee_ailleurs(*t, p.ip, p.ancien_nom))
      m = texte("dejaIpPiste");
    if (!m.empty()) return "ip";
    if (!port_valide(p.port)) {
      m = texte("port_incorrect");
      return "port";
    }
  } else {
    // Outside network mode the address is emptied, so writing the settings removes any earlier one
    // from the entity.
    p.ip.clear();
    p.port.clear();
  }
  // Output ticked with an empty list is accepted and later stored as no output.
  if (p.sortie && !p.ip_sortie.empty() && !liste_ip_port_valide(p.ip_sortie)) {
    m = texte("IP_incorrect");
    return "sortie";
  }
  return "";
}

void changer_mode_piste(FichePiste& f, ParametresPiste& p, int mode) {
  // A name already taken cancels the change of mode; p.nom has then been put back to the old name.
  if (!verifier_nom_piste(p, true).empty()) return;
  if (f.port_app.ouvert()) reconfigurer_port_piste(f, true, 'n', true);
  if (trim_espaces(p.port).empty() || trim_espaces(p.port) == "0") p.port = "50100";
  p.port_com.clear();
  p.mode = mode;
}

void ecrire_parametres_piste(FichePiste& f, const ParametresPiste& p) {
  Alo* e = f.entite;
  const std::string nom = trim_espaces(p.nom);
  if (!meme_nom(nom, p.ancien_nom)) {
    // No match stays attached to a piste whose name changed.
    f.tenir_liste(nullptr);
    f.numero = 0;
    f.tableau = f.objet_tableau = f.objet_match = nullptr;
    f.numero_poule = 0;
    f.poule = nullptr;
    f.cellule_ij = f.cellule_ji = nullptr;
    f.round = 0;
    f.precedent = MatchPrecedent{};
    put_prop(e, nullptr, sym("PoulTab"));
    put_prop(e, nullptr, sym("numero"));
  }
  f.nom = nom;
  put_prop(e, new Chaine(nom), sym("piste"));
  const std::string ip = trim_espaces(p.ip);
  put_prop(e, ip.empty() ? nullptr : new Chaine(ip), sym("Ip1"));
  // A port is stored only with an address. The text was checked by port_valide before std::stoi
  // reads it.
  Alo* port = !ip.empty() && port_valide(trim_espaces(p.port))
                  ? IntToEnt(std::stoi(trim_espaces(p.port)))
                  : nullptr;
  put_prop(e, port, sym("port1"));
  put_prop(e, nullptr, sym("Ip2"));
  put_prop(e, nullptr, sym("port2"));
  put_prop(e, ip.empty() ? nullptr : new Chaine(ip), sym("Ip"));
  put_prop(e, port, sym("port"));
  // The chosen port must be in the settings before texte_port_com builds ComIn from them on the
  // next line.
  if (p.mode == 2 && !p.port_com.empty()) f.port_app.reglages.port = p.port_com;
  const std::string com = p.mode == 2 ? texte_port_com(f.port_app) : std::string();
  put_prop(e, com.empty() ? nullptr : new Chaine(com), sym("ComIn"));
  const std::string ecran = f.port_ecran.ouvert() ? texte_port_com(f.port_ecran) : std::string();
  put_prop(e, ecran.empty() ? nullptr : new Chaine(ecran), sym("ComOut"));
  const std::string sortie = p.sortie ? trim_espaces(p.ip_sortie) : std::string();
  put_prop(e, sortie.empty() ? nullptr : new Chaine(sortie), sym("IpSortie"));
  // Serial mode is connected exactly when its port is open. In network mode connecte is left as it
  // was.
  if (p.mode != 1)
    put_prop(e, sym(p.mode == 2 && f.port_app.ouvert() ? "oui" : "non"), sym("connecte"));
  // Done after the entity has its new values, so that the redrawn row shows them.
  if (TFicheEntites* t = table_pistes()) {
    if (f.port_app.ouvert()) liberer_port_serie(*t, nom, f.port_app.reglages.port);
    if (f.port_ecran.ouvert()) liberer_port_serie(*t, nom, f.port_ecran.reglages.port);
    t->afficher_ligne_de(e);
  }
  f.rafraichir();
}

void installer_dialogue_parametres_piste(DialogueParametresPiste d) { dialogue() = d; }

// Returns false without an entity, and also when no dialogue has been installed; otherwise the
// dialogue's own result.
bool parametrer_fenetre_piste(FichePiste& f) {
  if (!f.entite) {
    information("Erreur, EntitePiste=nil");
    return false;
  }
  return dialogue() && dialogue()(f);
}

}  // namespace valdore
