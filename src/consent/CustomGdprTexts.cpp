/*
 * Holds the consent wording as a fixed table, one row per language, and finds the row for a given
 * language. The strings in a row are positional and follow the field order of CustomGdprTexts; as
 * they share one type, two swapped strings still compile and simply show in the wrong place. The
 * description is stored in five pieces, which the consent screen joins around its two links.
 * Spaces next to a link belong to the surrounding pieces, while in rows such as French the closing
 * full stop belongs to the privacy label, leaving the last piece empty.
 */
#include "consent/CustomGdprTexts.h"

#include <array>
#include <utility>

namespace PellumiStudio::PellumiLibs::GDPR {
namespace {

// The texts are the studio's approved wording: change none of them, spaces included (the
// Vietnamese button label ends with one).
const std::array<std::pair<Engine::SystemLanguage, CustomGdprTexts>, 11> kTexts{{
    {Engine::SystemLanguage::Czech,
     {"Zdravíme!", "PŘIJMOUT A POKRAČOVAT",
      "Neprodávat/sdílet/cílit na mé osobní údaje",
      "Nastavení soukromí",
      "Kliknutím na tlačítko „Přijmout a pokračovat“ souhlasíte s tím, že jste si přečetli naše ",
      "Podmínky používání", " a ", "Osobní údaje", " a souhlasíte s nimi."}},
    {Engine::SystemLanguage::French,
     {"Bienvenue !", "ACCEPTER ET CONTINUER",
      "Ne pas vendre/partager/cibler mes informations personnelles",
      "Paramètres de confidentialité",
      "En touchant Accepter et continuer, vous confirmez que vous avez lu et que vous acceptez nos ",
      "conditions d’utilisation", " et notre ", "politique de confidentialité.", ""}},
    {Engine::SystemLanguage::German,
     {"Herzlich willkommen!", "AKZEPTIEREN UND FORTFAHREN",
      "Meine persönlichen Informationen nicht verkaufen/teilen/zielen",
      "Datenschutzeinstellungen",
      "Indem du auf „Akzeptieren und fortfahren“ tippst, bestätigst du, dass du unsere ",
      "Nutzungsbedingungen", " und ", "Datenschutzerklärung", " akzeptierst."}},
    {Engine::SystemLanguage::Indonesian,
     {"Selamat datang!", "TERIMA DAN LANJUTKAN",
      "Jangan menjual/membagikan/menarget informasi pribadi saya",
      "Pengaturan Privasi",
      "Dengan menekan tombol Terima dan Lanjutkan, Anda mengonfirmasi bahwa Anda telah meninjau dan menerima ",
      "Syarat Penggunaan", " dan ", "Kebijakan Privasi.", ""}},
    {Engine::SystemLanguage::Italian,
     {"Ti diamo il benvenuto!", "ACCETTA E CONTINUA",
      "Non vendere/condividere/mirare le mie informazioni personali",
      "Impostazioni privacy",
      "Toccando Accetta e Continua, confermi di aver letto e accettato le nostre ",
      "Condizioni di Utilizzo", " e ", "Normativa sulla Privacy.", ""}},
    {Engine::SystemLanguage::Polish,
     {"Witaj!", "ZAAKCEPTUJ I KONTYNUUJ",
      "Nie sprzedawać/dzielić się/docierać do moich danych osobowych",
      "Ustawienia prywatności",
      "Naciskając przycisk Zaakceptuj i kontynuuj, potwierdzasz, że znasz i wyrażasz zgodę na nasze ",
      "Warunki użytkowania", " oraz ", "Politykę prywatności.", ""}},
    {Engine::SystemLanguage::Portuguese,
     {"Bem-vindo!", "ACEITAR E CONTINUAR",
      "Não vender/compartilhar/direcionar minhas informações pessoais",
      "Configurações de privacidade",
      "Ao clicar em Aceitar e Continuar, você confirma que leu e aceitou nossos ",
      "Termos de Uso", " e ", "Política de Privacidade.", ""}},
    {Engine::SystemLanguage::Russian,
     {"Добро пожаловать!", "ПРИНЯТЬ И ПРОДОЛЖИТЬ",
      "Не продавать/разглашать/нацеливать мои личные данные",
      "Настройки конфиденциальности",
      "Нажав принять и продолжить, вы подтверждаете что ознакомились и согласились с нашими ",
      "Условиями использования", " и ", "Политикой конфиденциальности.", ""}},
    {Engine::SystemLanguage::Spanish,
     {"¡Te damos la bienvenida!", "ACEPTAR Y CONTINUAR",
      "No vender/compartir/dirigir mi información personal",
      "Configuración de privacidad",
      "Al tocar Aceptar y continuar, confirmas que leíste y aceptaste nuestros ",
      "Términos de uso", " y nuestra ", "Política de privacidad.", ""}},
    {Engine::SystemLanguage::Vietnamese,
     {"Xin chào!", "CHẤP NHẬN VÀ TIẾP TỤC",
      "Không bán/chia sẻ/nhắm mục tiêu thông tin cá nhân của tôi",
      "Cài đặt quyền riêng tư ",
      "Bằng cách nhấn vào Chấp nhận và Tiếp tục, bạn xác nhận rằng mình đã xem và chấp nhận ",
      "Điều khoản Sử dụng", " và ", "Chính sách Bảo mật", " của chúng tôi."}},
    {Engine::SystemLanguage::English,
     {"Welcome!", "ACCEPT AND CONTINUE",
      "Do not sell/share/target my personal information",
      "Privacy Settings",
      "By tapping Accept and Continue, you are confirming that you reviewed and accepted our ",
      "Terms of Use", " and ", "Privacy Policy", ""}},
}};

}  // namespace

// The result refers to a row of the constant table, whose views point at string literals, so
// callers may keep the reference or copy the views without owning anything. No language makes the
// lookup fail: there is always a row to return.
const CustomGdprTexts& CustomGdprTexts::For(Engine::SystemLanguage language) {
    // Rows are compared from the top and the first match wins, so a second row for the same
    // language would never be reached. German, for example, stops at the third row.
    for (const auto& [rowLanguage, texts] : kTexts)
        if (rowLanguage == language) return texts;
    // The fallback is taken by position, so English must stay the last row. The array's declared
    // size must also equal the number of rows: at 12 with eleven rows written, the last element
    // would be filled with empty texts and returned here.
    return kTexts.back().second;  // English
}

}  // namespace PellumiStudio::PellumiLibs::GDPR
