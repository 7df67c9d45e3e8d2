/*
 * Runs a chromium program in a child process to take a screenshot of an SVG file, then decodes
 * that PNG into RGBA pixels. WhyNoBrowserRender is the check to make first: RenderSvg does not
 * test whether a program was found, so a missing one shows only as a failed run. The child's
 * output goes to a log in its temporary profile, from which the parent makes the error message.
 * Without libpng both functions just give the reason.
 */
#include "support/browser_render.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#ifdef KORVA_HAVE_LIBPNG
#include <png.h>
#endif

#include "support/run_korva.h"

namespace {

// The chromium program on PATH, "" when there is none.
std::string FindChromium() {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  // Takes one directory off the front each time round. An empty one means the current directory:
  // /a::/b tries /a, then ., then /b.
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    const std::string candidate = (dir.empty() ? "." : dir) + "/chromium";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

}  // namespace

std::string WhyNoBrowserRender() {
#ifndef KORVA_HAVE_LIBPNG
  return "built without libpng (libpng-dev): the screenshot cannot be read";
#else
  if (FindChromium().empty()) return "no chromium on PATH (apt-get install chromium)";
  return "";
#endif
}

bool RenderSvg(const std::string& svg_path, int width, int height, const std::string& png_path,
               RenderedImage& image, std::string& error) {
#ifndef KORVA_HAVE_LIBPNG
  (void)svg_path, (void)width, (void)height, (void)png_path, (void)image;
  error = WhyNoBrowserRender();
  return false;
#else
  const std::string chromium = FindChromium();
  const std::string profile = MakeTempDir("chromium-profile");
  std::vector<std::string> args = {
      chromium, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--user-data-dir=" + profile, "--hide-scrollbars", "--force-device-scale-factor=1",
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + png_path, "file://" + svg_path};
  // As root Chromium refuses to start inside its sandbox.
  if (geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");
  const pid_t pid = fork();
  if (pid < 0) {
    error = "cannot fork";
    return false;
  }
  if (pid == 0) {
    const std::string log = profile + "/log";
    freopen("/dev/null", "r", stdin);
    freopen(log.c_str(), "w", stdout);
    freopen(log.c_str(), "a", stderr);
    setenv("HOME", profile.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The alarm stays set across execv; its signal ends the browser, and the parent then sees no
    // normal exit.
    alarm(120);  // a browser that hangs is ended
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "chromium failed: " + ReadFile(profile + "/log");
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, png_path.c_str())) {
    error = std::string("cannot read the screenshot: ") + png.message;
    return false;
  }
  // Must come before the buffer is sized: PNG_IMAGE_SIZE depends on the format, here four bytes a
  // pixel, and libpng converts the picture to it.
  png.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgba.resize(PNG_IMAGE_SIZE(png));
  // Row stride 0 means rows without gaps, as RenderedImage::At expects.
  if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
    error = std::string("cannot decode the screenshot: ") + png.message;
    png_image_free(&png);
    return false;
  }
  return true;
#endif
}
