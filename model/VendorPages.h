#pragma once
// The maker's web pages the help menus open: its home page, the product's introduction
// and its inquiry page; and where support requests go.
namespace Tavrel {

inline constexpr char16_t kOrvanePage[] = u"https://orvane.example/";
inline constexpr char16_t kProductPage[] = u"https://orvane.example/tavrel/";
inline constexpr char16_t kInquiryPage[] = u"https://orvane.example/contact/";
// The support request mail's recipient and the maker's name sent beside it.
inline constexpr char16_t kSupportAddress[] = u"support@orvane.example";
inline constexpr char16_t kMakerName[] = u"Orvane";

} // namespace Tavrel
