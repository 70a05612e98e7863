#pragma once
namespace demo {
using LaterAlias = int (*)(long);
}  // namespace demo
