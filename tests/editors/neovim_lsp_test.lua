-- Run by neovim_lsp_test.sh in headless Neovim: opens the broken example map source
-- with the editor files of editors/ (which start vellmake --lsp), waits for the
-- diagnostics and compares them with what `vellmake --check --format=json` finds, then
-- asks for hover on a city digit of the main area and for its definition. Writes what
-- was wrong, and the count, to $RESULT.
local wrong = {}
local function expect(what, found, wanted)
  if found ~= wanted then
    table.insert(wrong, what .. ": " .. vim.inspect(found) .. ", not " .. vim.inspect(wanted))
  end
end

local function finish()
  table.insert(wrong, #wrong .. " wrong")
  vim.fn.writefile(wrong, os.getenv("RESULT"))
  vim.cmd("qall!")
end

local ok, failure = pcall(function()
  vim.g.vellmake_command = os.getenv("VELLMAKE")
  vim.cmd("filetype on")
  vim.cmd("runtime! plugin/vellmake.lua")
  vim.cmd("edit " .. vim.fn.fnameescape(os.getenv("MAP_SOURCE")))
  local buffer = vim.api.nvim_get_current_buf()
  expect("filetype", vim.bo.filetype, "vellmap")

  local came = vim.wait(10000, function()
    return #vim.diagnostic.get(buffer) > 0
  end, 20)
  expect("diagnostics came", came, true)

  local check = vim.fn.json_decode(vim.fn.system({ os.getenv("VELLMAKE"), "--check", "--format=json",
    (os.getenv("MAP_SOURCE"):gsub("%.MAP$", "")) }))
  local diagnostics = vim.diagnostic.get(buffer)
  table.sort(diagnostics, function(a, b)
    if a.lnum ~= b.lnum then return a.lnum < b.lnum end
    return a.col < b.col
  end)
  expect("number of diagnostics", #diagnostics, #check.problems)
  for i, problem in ipairs(check.problems) do
    local diagnostic = diagnostics[i] or {}
    local where = "diagnostic " .. i .. " (" .. problem.check .. ")"
    -- Neovim keeps byte columns: the server's UTF-16 columns, converted back.
    expect(where .. " line", diagnostic.lnum, problem.line - 1)
    expect(where .. " column", diagnostic.col, problem.column - 1)
    expect(where .. " end column", diagnostic.end_col, problem.end_column - 1)
    expect(where .. " severity", diagnostic.severity,
      problem.severity == "error" and vim.diagnostic.severity.ERROR or vim.diagnostic.severity.WARN)
    local code = diagnostic.code or (diagnostic.user_data and diagnostic.user_data.lsp
      and diagnostic.user_data.lsp.code)
    expect(where .. " code", code, problem.check)
    expect(where .. " message", diagnostic.message, problem.message)
  end

  -- The "1" of the main area: city 1, whose name is cut to 20 characters.
  local main = vim.fn.search("^DEFMAP$", "w")
  local line = vim.fn.search("1", "W")
  local column = vim.fn.col(".")
  expect("a city digit after DEFMAP", line > main, true)
  local params = vim.lsp.util.make_position_params()
  local hover = vim.lsp.buf_request_sync(buffer, "textDocument/hover", params, 5000) or {}
  local _, answer = next(hover)
  local text = answer and answer.result and answer.result.contents.value
  expect("hover", text, "Main area, row " .. (line - main) .. ", column " .. column
    .. ": city (Kind 6, Detail 1).\nCity 1 \"Old Harbor of the No\", its DEFCITY block at line 1.")

  local definition = vim.lsp.buf_request_sync(buffer, "textDocument/definition", params, 5000) or {}
  local _, target = next(definition)
  local location = target and target.result
  if location and location[1] then location = location[1] end
  expect("definition line", location and location.range.start.line, 0)
  expect("definition uri", location and location.uri, vim.uri_from_bufnr(buffer))
end)
if not ok then
  table.insert(wrong, "the test failed: " .. tostring(failure))
end
finish()
