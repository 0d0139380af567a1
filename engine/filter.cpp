// Temporary: replaced by the real filters.
#include "engine/filter.h"

namespace engine {
Filter::Filter(FilterKind kind) : kind_(kind) {}
double Filter::param(const std::string& n) const { auto it = params_.find(n); return it == params_.end() ? 0 : it->second; }
void Filter::setParam(const std::string& n, double v) { params_[n] = v; }
bool Filter::getNumber(std::string_view k, double& out) const { auto it = params_.find(std::string(k)); if (it == params_.end()) return false; out = it->second; return true; }
bool Filter::setNumber(std::string_view k, double v) { params_[std::string(k)] = v; return true; }
bool Filter::tweenAlive() const { auto o = owner_.lock(); return o && !o->isRemoved(); }
void Filter::apply(uint8_t*, int, int, int) const {}
std::string Filter::cacheKey() const { return ""; }
std::shared_ptr<Filter> makeFilter(FilterKind kind) { return std::make_shared<Filter>(kind); }
std::shared_ptr<Filter> makeFilter(const std::string&) { return nullptr; }
}  // namespace engine
