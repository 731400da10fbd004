/*
 * Runs the HTTP client against a small server on this machine and checks what each outcome leaves
 * in the answer object. The encoding and library loading tests need no server; the others share
 * one, started before the first of them and stopped after the last. Limits, extra headers, the
 * cancel flag and trusted certificates travel in an options object. A failed transfer shows in
 * echec with its reason in erreur, while an error status such as 503 counts as a completed
 * transfer. Sessions add a cookie store that plain requests do not see.
 */
#include "build_paths.h"
#include "platform/http.h"
#include "support/stand_in_server.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace valdore {
namespace {

const std::string kDonnees = std::string(VALDORE_TEST_DATA_DIR) + "/platform/data/";

// The local stand-in server (data/http_stand_in.py: HTTP on its first port, HTTPS on its
// second), started once for the whole suite.
class ServeurLocal : public essai::ServeurEssai {
 public:
  ServeurLocal() : essai::ServeurEssai(kDonnees + "http_stand_in.py", 2) {}
};

// gtest builds a new fixture object for each test, so the server sits in a static member that
// outlives them.
class Http : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { serveur_ = new ServeurLocal(); }
  static void TearDownTestSuite() {
    delete serveur_;
    serveur_ = nullptr;
  }
  // A fatal failure here makes gtest skip the test body, so the tests use the server without
  // checking it again.
  void SetUp() override { ASSERT_TRUE(serveur_->pret()) << "the stand-in server did not start"; }
  static ServeurLocal* serveur_;
};
ServeurLocal* Http::serveur_ = nullptr;

TEST(HttpEncodage, BytesArePercentEncodedOneByOne) {
  EXPECT_EQ(encoder_url("aZ09-._~"), "aZ09-._~");
  // A space becomes %20, not +, and the byte E9 gives the single %E9: bytes are encoded as they
  // stand, without passing through UTF-8.
  EXPECT_EQ(encoder_url("a b&c=d/\xE9"), "a%20b%26c%3Dd%2F%E9");
  // The last e is written \x65 because a hex escape swallows the hex digits after it: \xE9e would
  // be one escape, too large for a char. An empty value keeps its equals sign.
  EXPECT_EQ(encoder_champs({{"nom", "\xC9p\xE9\x65"}, {"x y", ""}}), "nom=%C9p%E9e&x%20y=");
  EXPECT_EQ(encoder_champs({}), "");
}

// libcurl is loaded at the first request: a library that is absent (or lacks a function the
// transport calls) is refused with words naming libcurl and the loader's reason.
TEST(HttpChargement, AnAbsentLibcurlIsNamedInTheFailure) {
  std::string erreur;
  EXPECT_FALSE(libcurl_chargeable("libcurl-absente.so.9", erreur));
  EXPECT_NE(erreur.find("needs libcurl (libcurl-absente.so.9), which could not be loaded: "),
            std::string::npos)
      << erreur;
  // The words after the library name are those of glibc's dynamic loader, passed on unchanged.
  EXPECT_NE(erreur.find("libcurl-absente.so.9: cannot open shared object file"), std::string::npos)
      << erreur;
  erreur.clear();
  EXPECT_FALSE(libcurl_chargeable("libm.so.6", erreur));  // loads, but is no libcurl
  EXPECT_NE(erreur.find("lacks curl_"), std::string::npos) << erreur;
  EXPECT_TRUE(libcurl_chargeable("libcurl.so.4", erreur)) << erreur;
}

TEST_F(Http, GetReturnsBodyCodeAndContentType) {
  const ReponseHttp r = http_get(serveur_->adresse("/echo?a=1"));
  ASSERT_TRUE(r.ok()) << r.erreur;
  EXPECT_EQ(r.code, 200);
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(r.corps.rfind("GET /echo?a=1\n", 0), 0u) << r.corps;
  EXPECT_NE(r.corps.find("User-Agent: Valdore"), std::string::npos);
  EXPECT_EQ(r.type_contenu, "text/plain; charset=iso-8859-1");
  EXPECT_TRUE(r.erreur.empty());
  EXPECT_GE(r.duree_s, 0.0);
}

TEST_F(Http, AnErrorStatusIsACompletedTransferThatIsNotOk) {
  const ReponseHttp r = http_get(serveur_->adresse("/status/503"));
  // echec tells whether the transfer completed, code what the server answered; ok() needs both to
  // be good.
  EXPECT_EQ(r.echec, EchecHttp::aucun);
  EXPECT_EQ(r.code, 503);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.corps, "status 503");
}

TEST_F(Http, PostSendsEncodedFieldsAndExtraHeaders) {
  OptionsHttp o;
  o.entetes = {"X-Essai: oui"};
  const ReponseHttp r =
      http_post(serveur_->adresse("/echo"), {{"nom", "Lef\xE8vre"}, {"a&b", "1=2"}}, o);
  ASSERT_TRUE(r.ok()) << r.erreur;
  EXPECT_EQ(r.corps.rfind("POST /echo\n", 0), 0u);
  EXPECT_NE(r.corps.find("Content-Type: application/x-www-form-urlencoded"), std::string::npos);
  EXPECT_NE(r.corps.find("X-Essai: oui"), std::string::npos);
  // The echo separates headers from body by an empty line, and +2 steps over it. Were it absent,
  // npos + 2 would wrap to 1 and the comparison would fail. The & and = inside names and values
  // must arrive as %26 and %3D, or the server would split the fields wrongly.
  EXPECT_EQ(r.corps.substr(r.corps.find("\n\n") + 2), "nom=Lef%E8vre&a%26b=1%3D2");
}

TEST_F(Http, MultipartSendsFieldsAndFilesWithTheirBytes) {
  essai::DossierTemporaire dossier;
  const std::string chemin = dossier.chemin() + "/page.htm";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the request reads it.
  std::ofstream(chemin, std::ios::binary) << "<p>\xE9p\xE9\x65</p>";
  // A part is a name, a value, a file name, a content type and a path. With a path the bytes come
  // from that file; donnees has a file name but no path, so its value is sent as the file's
  // content.
  const ReponseHttp r = http_post_multipart(serveur_->adresse("/echo"),
                                            {{"competition", "42", "", "", ""},
                                             {"fichier", "", "index.htm", "text/html", chemin},
                                             {"donnees", std::string("a\0b", 3), "d.bin", "", ""}});
  ASSERT_TRUE(r.ok()) << r.erreur;
  EXPECT_NE(r.corps.find("Content-Type: multipart/form-data; boundary="), std::string::npos);
  EXPECT_NE(r.corps.find("name=\"competition\"\r\n\r\n42\r\n"), std::string::npos);
  EXPECT_NE(r.corps.find("name=\"fichier\"; filename=\"index.htm\"\r\nContent-Type: text/html"
                         "\r\n\r\n<p>\xE9p\xE9\x65</p>\r\n"),
            std::string::npos);
  EXPECT_NE(r.corps.find(std::string("filename=\"d.bin\"", 16)), std::string::npos);
  // The length is given because a plain literal would stop at the zero byte: 4 for the line ends,
  // 3 for the data, 2 for the closing line end, 9 in all.
  EXPECT_NE(r.corps.find(std::string("\r\n\r\na\0b\r\n", 9)), std::string::npos);

  // A file that cannot be read fails the request before anything is sent.
  const ReponseHttp manque = http_post_multipart(
      serveur_->adresse("/echo"), {{"fichier", "", "x.htm", "", dossier.chemin() + "/absent"}});
  EXPECT_EQ(manque.echec, EchecHttp::fichier);
  EXPECT_EQ(manque.code, 0);
  EXPECT_FALSE(manque.erreur.empty());
}

TEST_F(Http, RedirectsAreFollowedOnlyWhenAskedAndOnlyToHttp) {
  const std::string vers_echo = serveur_->adresse("/redirect?to=/echo");
  const ReponseHttp suivie = http_get(vers_echo);
  ASSERT_TRUE(suivie.ok()) << suivie.erreur;
  EXPECT_EQ(suivie.adresse_finale, serveur_->adresse("/echo"));

  OptionsHttp sans;
  sans.suivre_redirections = false;
  // Left unfollowed, the redirect itself is the answer.
  EXPECT_EQ(http_get(vers_echo, sans).code, 302);

  // A redirect to a local file is never followed.
  const ReponseHttp fichier = http_get(serveur_->adresse("/redirect?to=file:///etc/passwd"));
  EXPECT_FALSE(fichier.ok());
  EXPECT_EQ(fichier.corps.find("root:"), std::string::npos);
  // Which kind of failure it is stays open; what counts is that the refusal is not reported as a
  // completed transfer.
  EXPECT_NE(fichier.echec, EchecHttp::aucun);
}

TEST_F(Http, OnlyHttpAddressesAreFetched) {
  // The first four addresses are refused for their form. The last is well formed and fails later,
  // at the name lookup, since the .invalid domain is reserved and has no hosts.
  struct Cas {
    const char* adresse;
    EchecHttp attendu;
  } cas[] = {
      {"file:///etc/passwd", EchecHttp::adresse_refusee},
      {"ftp://127.0.0.1/x", EchecHttp::adresse_refusee},
      {"pas une adresse", EchecHttp::adresse_refusee},
      {"", EchecHttp::adresse_refusee},
      {"http://nom-inconnu.invalid/", EchecHttp::resolution},
  };
  for (const auto& c : cas) {
    const ReponseHttp r = http_get(c.adresse);
    EXPECT_EQ(r.echec, c.attendu) << c.adresse << ": " << r.erreur;
    EXPECT_FALSE(r.erreur.empty()) << c.adresse;
    EXPECT_TRUE(r.corps.empty()) << c.adresse;
  }
}

TEST_F(Http, ARefusedConnectionIsReportedInWords) {
  // Nothing listens on port 1 of the loopback.
  const ReponseHttp r = http_get("http://127.0.0.1:1/");
  EXPECT_EQ(r.echec, EchecHttp::connexion);
  EXPECT_FALSE(r.erreur.empty());
}

TEST_F(Http, TheTotalDelayEndsASlowAnswer) {
  OptionsHttp o;
  o.delai_total_ms = 300;
  const ReponseHttp r = http_get(serveur_->adresse("/slow/3000"), o);
  EXPECT_EQ(r.echec, EchecHttp::delai);
  EXPECT_FALSE(r.ok());
  // Below the 3 seconds asked of the server, so the limit ended the transfer, yet far enough above
  // 300 ms for a busy machine.
  EXPECT_LT(r.duree_s, 2.5);
  o.delai_total_ms = 5000;
  EXPECT_TRUE(http_get(serveur_->adresse("/slow/50"), o).ok());
}

TEST_F(Http, AnAnswerOverTheSizeLimitIsCutOffAndReported) {
  OptionsHttp o;
  o.taille_max = 1000;
  // The limit is inclusive: 1000 bytes pass under a maximum of 1000.
  EXPECT_TRUE(http_get(serveur_->adresse("/big/1000"), o).ok());
  const ReponseHttp r = http_get(serveur_->adresse("/big/100000"), o);
  EXPECT_EQ(r.echec, EchecHttp::trop_grand);
  EXPECT_LE(r.corps.size(), 1000u);
  EXPECT_FALSE(r.ok());
}

TEST_F(Http, ARequestIsAbandonedFromAnotherThread) {
  // Atomic because one thread sets it while the request reads it in another. The options hold only
  // its address, so it must outlive the request.
  std::atomic<bool> abandon{false};
  OptionsHttp o;
  o.abandon = &abandon;
  std::thread t([&] {
    // Leaves the request time to get under way, so that it is a running transfer that gets
    // abandoned.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    abandon = true;
  });
  const ReponseHttp r = http_get(serveur_->adresse("/trickle"), o);
  // Joined before any check: destroying a thread that is still joinable ends the program.
  t.join();
  EXPECT_EQ(r.echec, EchecHttp::abandon);
  EXPECT_LT(r.duree_s, 10.0);
}

TEST_F(Http, ASessionKeepsItsCookiesAndAFreshOneHasNone) {
  SessionHttp s;
  ASSERT_TRUE(s.get(serveur_->adresse("/setcookie")).ok());
  EXPECT_EQ(s.cookies(), std::vector<std::string>{"session=abc123"});
  EXPECT_EQ(s.get(serveur_->adresse("/cookie")).corps, "session=abc123");
  EXPECT_EQ(s.post(serveur_->adresse("/cookie"), {}).corps, "session=abc123");
  // A plain request made between two of the session's shares none of its cookies.
  EXPECT_EQ(http_get(serveur_->adresse("/cookie")).corps, "");
  s.oublier_cookies();
  EXPECT_TRUE(s.cookies().empty());
  EXPECT_EQ(s.get(serveur_->adresse("/cookie")).corps, "");
}

TEST_F(Http, CertificatesAndHostNamesAreVerified) {
  // The stand-in's certificate is self-signed for "localhost": unknown to the system.
  const ReponseHttp inconnu = http_get(serveur_->adresse_tls("localhost", "/echo"));
  EXPECT_EQ(inconnu.echec, EchecHttp::tls) << inconnu.erreur;

  OptionsHttp o;
  // Names the certificate file to trust; the same request that failed above now succeeds.
  o.autorites = kDonnees + "http_stand_in_cert.pem";
  const ReponseHttp connu = http_get(serveur_->adresse_tls("localhost", "/echo"), o);
  EXPECT_TRUE(connu.ok()) << connu.erreur;

  // Trusted, but not issued for this host name.
  const ReponseHttp autre_nom = http_get(serveur_->adresse_tls("127.0.0.1", "/echo"), o);
  // Server, certificate and options are those of the success above and only the host name differs,
  // so this failure comes from the name check.
  EXPECT_EQ(autre_nom.echec, EchecHttp::tls) << autre_nom.erreur;
}

}  // namespace
}  // namespace valdore
