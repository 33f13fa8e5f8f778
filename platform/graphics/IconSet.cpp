/*
 * Turns image names into icons drawn on demand. A name is stripped of its extension and scale
 * suffix and looked up in a fixed table, which gives a glyph of the icon font, a size, a colour
 * and, for some names, a vehicle shape or a badge. imageNamed then renders that entry into a new
 * image, by drawGlyph or as a silhouette. Without the icon font no image is made at all, not even
 * a silhouette, so callers must be ready for a null result.
 */
#include "platform/graphics/IconSet.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/graphics/CGContext.h"
#include "platform/graphics/UIGraphicsImageRenderer.h"
#include "platform/graphics/UIImage.h"
#include "platform/graphics/VehicleSilhouettes.h"
#include "platform/ui/UIColor.h"
#include "platform/ui/UIScreen.h"

namespace {

// available compares this with the installed family names character by character, so it must be
// spelled just as the font reports it.
constexpr const char* kFamily = "Material Icons";
constexpr std::uint32_t kTheme = 0x15A0B3;  // the application's theme colour, 21/160/179
constexpr std::uint32_t kGrey = 0x8E8E93;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// Code points of the font (its scss variables list them by icon name).
enum Glyph : char32_t {
    // All of these lie in Unicode's private use area (U+E000 to U+F8FF), so they have a meaning
    // only in the icon font, and utf8 turns each into three bytes.
    AccountBalance = 0xe84f, Add = 0xe145, AddCircle = 0xe147, Air = 0xefd8, ArrowBackIos = 0xe5e0,
    Assessment = 0xe85c, Assignment = 0xe85d, Autorenew = 0xe863, Backup = 0xe864, Battery = 0xe1a3,
    Badge = 0xea67, BreakfastDining = 0xea54, Build = 0xe869, Delete = 0xe872, CarCrash = 0xebf2, CarRental = 0xea55,
    CarRepair = 0xea56, CarWash = 0xe542, Check = 0xe5ca, CheckBox = 0xe834, CheckCircle = 0xe86c,
    CheckBoxBlank = 0xe835, ChevronLeft = 0xe5cb, ChevronRight = 0xe5cc, Close = 0xe5cd, Description = 0xe873,
    DeviceThermostat = 0xe1ff, DirectionsCar = 0xe531, Email = 0xe0be, Event = 0xe878, EventAvailable = 0xe614,
    Favorite = 0xe87d, Garage = 0xf011, GasStation = 0xe546, GpsFixed = 0xe1b3, GpsOff = 0xe1b5, Highlight = 0xe25f,
    History = 0xe889, Home = 0xe88a, Hospital = 0xe548, Info = 0xe88e, IosShare = 0xe6b8, LocalCafe = 0xe541,
    LocalTaxi = 0xe559, Lock = 0xe897, MoreHoriz = 0xe5d3, Notes = 0xe26c, Notifications = 0xe7f4, OilBarrel = 0xec15,
    Parking = 0xe54f,
    People = 0xe7fb, Person = 0xe7fd, PieChart = 0xe6c4, Place = 0xe55f, Receipt = 0xe8b0, ReportProblem = 0xe8b2,
    Restaurant = 0xe56c, Restore = 0xe8b3, Search = 0xe8b6, Settings = 0xe8b8, ShoppingCart = 0xe8cc, Soap = 0xf1b2,
    Speed = 0xe9e4, Star = 0xe838, StarBorder = 0xe83a, StarRate = 0xf0ec, Store = 0xe8d1, Timeline = 0xe922,
    TireRepair = 0xebc8, Toll = 0xe8e0, Tune = 0xe429, Visibility = 0xe8f4, Work = 0xe8f9,
};

using Table = std::map<std::string, IconSet::Icon, std::less<>>;

// For square icons. The badge and the silhouette are not set here; entries that need them set them
// afterwards.
IconSet::Icon icon(char32_t glyph, CGFloat side, std::uint32_t rgb) { return {glyph, {side, side}, rgb}; }

// One entry per image name the screens use; "_mo" is the selected look of a
// tab or button image.
const Table& table() {
    // Built on the first call and only read after that. Initialising a local static is thread-safe
    // in C++, so lookups need no lock. Keys must be in the form baseName returns, without
    // extension or "@2x", or they are never found.
    static const Table names = [] {
        Table t;
        // Adds both looks of a tab at once: tab("history", History) makes a grey "history" and a
        // theme-coloured "history_mo", each 25 by 25.
        auto tab = [&t](const std::string& name, char32_t glyph) {
            t[name] = icon(glyph, 25, kGrey);
            t[name + "_mo"] = icon(glyph, 25, kTheme);
        };
        tab("tripIcon", DirectionsCar);
        tab("history", History);
        tab("report", Assessment);
        tab("settings", Settings);
        tab("utility", Settings);
        tab("newTrip", AddCircle);
        tab("searchLocation", Search);
        // Has to follow tab(), which would overwrite these values. With the larger size and the
        // theme colour on both entries, this button looks the same selected or not.
        t["newTrip"].size = t["newTrip_mo"].size = {44, 44};
        t["newTrip"].rgb = kTheme;

        // Back arrows are narrow, so the back buttons' titles keep their room.
        t["back"] = {ArrowBackIos, {12, 21}, kTheme};
        // The bars' system action (share) item.
        t["UIBarButtonSystemItemAction"] = icon(IosShare, 24, kTheme);
        // The white counterpart of "back", with the same narrow box.
        t["s_back_arrow"] = {ArrowBackIos, {12, 21}, kWhite};
        t["rightArrow"] = icon(ChevronRight, 20, kGrey);
        t["r_previous"] = icon(ChevronLeft, 30, kTheme);
        t["r_next"] = icon(ChevronRight, 30, kTheme);
        t["tickIcon"] = icon(Check, 14, kTheme);
        t["add"] = icon(Add, 24, kTheme);
        t["addIcon"] = icon(AddCircle, 48, kTheme);
        t["favAddress"] = icon(Star, 24, kTheme);
        t["unfavAddress"] = icon(StarBorder, 24, kGrey);
        t["auto_track_on"] = icon(GpsFixed, 24, kTheme);
        t["auto_track_off"] = icon(GpsOff, 24, kGrey);
        t["g_spinner"] = icon(Autorenew, 30, kTheme);
        t["dotted_loader_img"] = icon(Autorenew, 30, kTheme);
        t["close_btn_white"] = icon(Close, 24, kWhite);
        t["close_btn_black"] = icon(Close, 24, kBlack);
        t["hideshow"] = icon(Visibility, 24, kGrey);
        t["green_marker"] = icon(Place, 36, 0x2E9E3E);
        t["red_marker"] = icon(Place, 36, 0xD32F2F);
        for (const char* name : {"pie_milesDriven", "pie_deduction", "pie_expenses", "pie_total"})
            t[name] = icon(PieChart, 30, kTheme);
        // The loop above gave all four names the pie; these three swap only the glyph and keep
        // size and colour, so "pie_total" alone still shows the pie.
        t["pie_milesDriven"].glyph = DirectionsCar;
        t["pie_deduction"].glyph = AccountBalance;
        t["pie_expenses"].glyph = Receipt;

        // Settings and sign-in rows.
        t["send_email"] = icon(Email, 96, kTheme);  // the large send button above its caption
        t["r_export"] = icon(Description, 24, kTheme);
        t["r_ytd"] = icon(Assessment, 24, kTheme);
        t["r_topExpenses"] = icon(PieChart, 24, kTheme);
        t["r_expense_mark"] = icon(Receipt, 16, kWhite);
        t["r_receipt_mark"] = icon(Description, 16, kWhite);
        t["h_expense_mark"] = icon(Receipt, 20, kTheme);
        t["h_receipt_mark"] = icon(Description, 20, kTheme);
        t["h_delete"] = icon(Delete, 24, kGrey);
        t["s_email"] = icon(Email, 24, kGrey);
        t["s_name"] = icon(Person, 24, kGrey);
        t["s_password"] = icon(Lock, 24, kGrey);
        t["s_checkBox_on"] = icon(CheckBox, 24, kTheme);
        t["s_checkBox_off"] = icon(CheckBoxBlank, 24, kGrey);
        t["u_email"] = icon(Email, 24, kTheme);
        t["u_email_backup"] = icon(Backup, 24, kTheme);
        t["u_undo_restore"] = icon(Restore, 24, kTheme);
        t["u_notification"] = icon(Notifications, 24, kTheme);
        t["u_profile"] = icon(Person, 24, kTheme);
        t["u_info"] = icon(Info, 24, kTheme);
        t["u_miles"] = icon(GpsFixed, 24, kTheme);
        t["u_short_miles"] = icon(Timeline, 24, kTheme);
        t["u_mileage_settings"] = icon(Tune, 24, kTheme);
        t["about"] = icon(Info, 24, kTheme);
        t["Info"] = icon(Info, 24, kTheme);
        t["rateIt"] = icon(StarRate, 24, kTheme);
        t["u_vehicle"] = icon(DirectionsCar, 24, kTheme);
        t["u_merchants"] = icon(Store, 24, kTheme);
        t["u_unit"] = icon(Speed, 24, kTheme);
        t["u_category"] = icon(Assignment, 24, kTheme);
        t["u_currency"] = icon(AccountBalance, 24, kTheme);
        t["about_appIcon"] = icon(DirectionsCar, 60, kTheme);
        // The permission overlays and the onboarding pictures.
        t["location_services"] = icon(GpsOff, 64, kTheme);
        t["background_refresh"] = icon(Autorenew, 64, kTheme);
        t["ZVCustomAlertTitle"] = icon(ReportProblem, 48, kTheme);
        t["ZVCustomAlertSuccess"] = icon(CheckCircle, 48, kTheme);  // over the news that something worked
        t["onboarding_welcome"] = icon(DirectionsCar, 160, kTheme);
        t["onboarding_deduction"] = icon(AccountBalance, 200, kTheme);
        t["onboarding_autotrack"] = icon(GpsFixed, 200, kTheme);
        t["notification_alert"] = icon(Notifications, 64, kTheme);
        t["welcome_popup_drive"] = icon(DirectionsCar, 120, kWhite);
        t["welcome_popup_report"] = icon(Assessment, 120, kWhite);
        t["welcome_page_car"] = icon(DirectionsCar, 160, kWhite);
        t["welcome_page_autotrack"] = icon(GpsFixed, 200, kWhite);
        t["welcome_page_deduction"] = icon(AccountBalance, 200, kWhite);
        t["welcome_page_classify"] = icon(Work, 200, kWhite);
        t["welcome_page_expenses"] = icon(Receipt, 200, kWhite);
        t["welcome_page_reports"] = icon(Assessment, 200, kWhite);

        // Trip and expense editor rows.
        t["t_odometer"] = icon(Speed, 24, kTheme);
        t["t_start_date"] = icon(Event, 24, kTheme);
        t["t_end_date"] = icon(EventAvailable, 24, kTheme);
        t["t_notes"] = icon(Notes, 24, kTheme);
        t["t_merchants"] = icon(Store, 24, kTheme);
        t["t_expense"] = icon(Receipt, 24, kTheme);
        t["t_vehicle"] = icon(DirectionsCar, 24, kTheme);

        // Mileage types: t_ in rows, g_ and m_ in the type cards. The type
        // cards, the swipe and the purpose picker call Personal's picture
        // "others": it is the person, as Personal's is everywhere else.
        for (const char* prefix : {"t_", "g_", "m_"}) {
            std::string p = prefix;
            // "t_business" comes out at 24 a side, "g_business" and "m_business" at 30. A new
            // mileage type needs one line here to exist under all three prefixes.
            CGFloat side = p == "t_" ? 24 : 30;
            t[p + "business"] = icon(Work, side, kTheme);
            t[p + "charity"] = icon(Favorite, side, kTheme);
            t[p + "medical"] = icon(Hospital, side, kTheme);
            t[p + "personal"] = icon(Person, side, kTheme);
            t[p + "others"] = icon(Person, side, kTheme);
        }

        // Expense categories: each of the grid's pictures its own.
        const std::pair<const char*, char32_t> expenses[] = {
            {"gas", GasStation},         {"Gasoline", GasStation},
            {"toll", Toll},              {"Toll", Toll},
            {"maintanance", Build},      {"coffee", LocalCafe},
            {"Coffee", LocalCafe},       {"bfast", BreakfastDining},
            {"Breakfast", BreakfastDining}, {"lunch", Restaurant},
            {"shopping", ShoppingCart},  {"e_battery", Battery},
            {"e_car_loan", AccountBalance}, {"e_carwash", CarWash},
            {"e_carwash_bubble", Soap},  {"Carwash", CarWash},
            {"e_fan", Air},              {"e_garage", Garage},
            {"e_gearbox", Settings},     {"e_headlight", Highlight},
            {"e_lease", CarRental},      {"e_license", Badge},
            {"e_oil", OilBarrel},        {"e_parking", Parking},
            {"e_rideshare", LocalTaxi},  {"e_roadside_assistance", CarCrash},
            {"e_service", CarRepair},    {"e_suspension", Tune},
            {"e_thermometer", DeviceThermostat}, {"e_tire", TireRepair},
            {"e_todo", Assignment},
        };
        // Lookup is case-sensitive, so names used in two spellings, such as "toll" and "Toll",
        // need an entry for each.
        for (const auto& [name, glyph] : expenses) t[name] = icon(glyph, 30, kTheme);

        // Vehicle types, as side views.
        const std::pair<const char*, VehicleSilhouette> vehicles[] = {
            {"h_sedan", VehicleSilhouette::Sedan},
            {"Sedan", VehicleSilhouette::Sedan},
            {"h_hatchback", VehicleSilhouette::Hatchback},
            {"h_two_door", VehicleSilhouette::TwoDoor},
            {"h_pickup_truck", VehicleSilhouette::PickupTruck},
            {"h_utility_truck", VehicleSilhouette::UtilityTruck},
            {"h_convertible", VehicleSilhouette::Convertible},
        };
        for (const auto& [name, shape] : vehicles) {
            t[name] = icon(DirectionsCar, 30, kTheme);
            // Once a shape is set, imageNamed draws it in place of the entry's car glyph; size and
            // colour still come from the entry.
            t[name].silhouette = shape;
        }

        for (const char* name : {"AppIcon", "about_appIcon"}) {
            t[name] = icon(DirectionsCar, 60, kTheme);
            // With a badge the theme colour fills the tile and the car on it is drawn in white.
            t[name].badge = true;
        }
        return t;
    }();
    return names;
}

// "u_info.png", "u_info@2x.png" and "u_info" are one name.
std::string baseName(std::string name) {
    for (const char* ext : {".png", ".jpg", ".jpeg"}) {
        std::string e = ext;
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) {
            name.resize(name.size() - e.size());
            break;
        }
    }
    for (const char* suffix : {"@2x", "@3x"}) {
        std::string s = suffix;
        // The strict comparison keeps a name that consists of the suffix alone, so stripping never
        // leaves an empty string.
        if (name.size() > s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0) name.resize(name.size() - s.size());
    }
    return name;
}

// Splits 0xRRGGBB into fractions of 255: for 0x15A0B3 the red is 0x15 = 21, so about 0.08. The
// colour is always opaque.
std::shared_ptr<UIColor> colorOf(std::uint32_t rgb) {
    return UIColor::colorWithRed(((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, 1);
}

// Encodes one code point as UTF-8, since pango takes its text in that form. The icon glyphs take
// the three-byte branch: 0xe5ca gives EE 97 8A. The argument must be a valid code point, as it is
// not checked here.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// The caller owns the returned layout and must release it with g_object_unref, as drawGlyph does.
PangoLayout* glyphLayout(cairo_t* cr, char32_t glyph, CGFloat size) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* desc = pango_font_description_from_string(kFamily);
    // An absolute size is in device units rather than points, so the font map's resolution does
    // not change the glyph's measurements.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, desc);
    // The layout keeps its own copy of the description, so this one can be freed straight away.
    pango_font_description_free(desc);
    std::string text = utf8(glyph);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// The glyph scaled to fill `box` (its ink box, keeping its proportions) and centred.
void drawGlyph(cairo_t* cr, char32_t glyph, CGRect box, std::uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
    // The size of 100 is only for measuring; the scale below brings the glyph to the size of the
    // box.
    PangoLayout* layout = glyphLayout(cr, glyph, 100);
    PangoRectangle ink;
    // The ink extents cover just the painted shape. The logical ones would include the font's line
    // height and side bearings, and the icon would sit off centre.
    pango_layout_get_extents(layout, &ink, nullptr);
    double w = static_cast<double>(ink.width) / PANGO_SCALE, h = static_cast<double>(ink.height) / PANGO_SCALE;
    // A glyph without ink draws nothing, and the test keeps the divisions below from dividing by
    // zero.
    if (w > 0 && h > 0) {
        // The font's icons sit on a 24-unit grid with 2 units of air: keep that air.
        double factor = std::min(box.size.width / w, box.size.height / h) * 20.0 / 24.0;
        // Ink of 50 by 100 in a 24 by 24 box gives min(0.48, 0.24) * 20 / 24 = 0.2, so the glyph
        // is drawn 10 by 20, starting 7 from the left and 2 from the top.
        cairo_save(cr);
        cairo_translate(cr, box.origin.x + (box.size.width - w * factor) / 2,
                        box.origin.y + (box.size.height - h * factor) / 2);
        cairo_scale(cr, factor, factor);
        // Moves the ink's top-left corner to the origin. It comes after the scale because the ink
        // offsets are in the unscaled units of the measured layout.
        cairo_translate(cr, -static_cast<double>(ink.x) / PANGO_SCALE, -static_cast<double>(ink.y) / PANGO_SCALE);
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
    }
    // Stands outside the test so that the layout of a glyph without ink is released too.
    g_object_unref(layout);
}

}  // namespace

// Gives a copy of the table's entry, so a caller may change it freely. It does not ask whether the
// font is installed; imageNamed does that.
std::optional<IconSet::Icon> IconSet::iconForName(const std::string& name) {
    auto it = table().find(baseName(name));
    if (it == table().end()) return std::nullopt;
    return it->second;
}

// The installed fonts are listed once and the answer is kept for the life of the process, so a
// font installed later is noticed only after a restart.
bool IconSet::available() {
    static const bool installed = [] {
        PangoFontMap* map = pango_cairo_font_map_get_default();
        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(map, &families, &count);
        bool found = false;
        for (int i = 0; i < count && !found; ++i) found = std::string(pango_font_family_get_name(families[i])) == kFamily;
        // Only the array belongs to the caller; the families in it stay with the font map and must
        // not be released.
        g_free(families);
        return found;
    }();
    return installed;
}

// Renders anew on each call, as no image is kept here. A null result means an unknown name or a
// missing icon font. A scale of zero or less stands for the main screen's scale.
std::shared_ptr<UIImage> IconSet::imageNamed(const std::string& name, CGFloat scale) {
    auto found = iconForName(name);
    if (!found || !available()) return nullptr;
    if (scale <= 0) scale = UIScreen::mainScreen().scale();
    Icon icon = *found;
    return UIGraphicsImageRenderer(icon.size, scale).imageWithActions([&](CGContext& context) {
        CGRect box{{0, 0}, icon.size};
        std::uint32_t glyphColour = icon.rgb;
        // For a 60 by 60 badge the tile's corner radius is 13.2 and the inset 9 on each side,
        // which leaves a 42 by 42 box for the picture. The tile must be filled first, as the
        // picture goes on top of it.
        if (icon.badge) {
            context.setFillColor(colorOf(icon.rgb));
            context.fillRoundedRect(box, icon.size.width * 0.22);
            box = CGRectInset(box, icon.size.width * 0.15, icon.size.height * 0.15);
            glyphColour = kWhite;
        }
        if (icon.silhouette)
            drawVehicleSilhouette(context.cairo(), *icon.silhouette, box, glyphColour);
        else
            drawGlyph(context.cairo(), icon.glyph, box, glyphColour);
    });
}
