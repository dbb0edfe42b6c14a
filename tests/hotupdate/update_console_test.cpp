// The update screen's terminal line: the status with a bar, rewritten in place.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hotupdate/UpdateConsole.h"

namespace {

TEST(UpdateConsoleTest, OneLineWithStatusAndBar) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // The buffer and size are dependable only after a flush or close, so they are read after
    // fclose.
    std::FILE* out = open_memstream(&buffer, &size);
    {
        halvor::UpdateConsole console(out);
        console.Status("开始检测更新");
        EXPECT_EQ(console.Line(), "开始检测更新");
        // The bar has 24 cells: 0.375 * 24 = 9 filled, 15 left.
        console.Progress(0.375f, "文件更新进度:37.50%,3/8");
        EXPECT_EQ(console.Line(), "开始检测更新 [#########---------------] 37.50% 文件更新进度:37.50%,3/8");
        // Values above 1 are clamped to a full bar.
        console.Progress(2, "");
        EXPECT_EQ(console.Line(), "开始检测更新 [########################] 100.00%");
    }
    std::fclose(out);
    const std::string written(buffer, size);
    std::free(buffer);
    EXPECT_EQ(written.find('\n'), written.size() - 1) << "one line, ended once";
    // The output starts by returning to column one and erasing the line.
    EXPECT_EQ(written.rfind("\r\x1b[K", 0), 0u);
}

} // namespace
