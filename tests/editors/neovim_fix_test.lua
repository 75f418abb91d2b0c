-- Run by neovim_lsp_test.sh in headless Neovim, with the editor files of editors/: a map
-- source whose armor store has no ENDITEM still shows the tab 200 lines below it; the
-- code actions at the store's error, the preferred one applied with Neovim's own
-- vim.lsp.util.apply_workspace_edit, give the fixed text and take the error away; and
-- the keywords are completed through the omnifunc the plugin sets. Writes what was
-- wrong, and the count, to $RESULT.
local wrong = {}
local function expect(what, found, wanted)
  if not vim.deep_equal(found, wanted) then
    table.insert(wrong, what .. ": " .. vim.inspect(found) .. ", not " .. vim.inspect(wanted))
  end
end

local function finish()
  table.insert(wrong, #wrong .. " wrong")
  vim.fn.writefile(wrong, os.getenv("RESULT"))
  vim.cmd("qall!")
end

-- Line 7 (BANK) meets the store block that ARMOR opened; row 97 of the main area, line
-- 207, holds a tab.
local function map_source()
  local lines = { "DEFCITY 1", "NAME", "Old Harbor", "ARMOR", "Shields", "ITEM 1 Helm 5 5",
    "BANK", "ENDDEF", "DEFSUBMAP 1" }
  for _ = 1, 100 do table.insert(lines, string.rep("G", 100)) end
  table.insert(lines, "DEFMAP")
  for row = 1, 100 do
    table.insert(lines, row == 97 and ("1GG\t" .. string.rep("G", 96)) or string.rep("G", 100))
  end
  return lines
end

local function diagnostic_lines(buffer)
  local found = {}
  for _, diagnostic in ipairs(vim.diagnostic.get(buffer)) do
    local code = diagnostic.code or (diagnostic.user_data and diagnostic.user_data.lsp
      and diagnostic.user_data.lsp.code)
    table.insert(found, (diagnostic.lnum + 1) .. " " .. tostring(code))
  end
  table.sort(found)
  return found
end

-- Completion through the omnifunc: Ctrl-X Ctrl-O typed at the end of "DE" between two
-- blocks, the popup menu read once it shows.
local function complete_then_finish(buffer)
  vim.api.nvim_buf_set_lines(buffer, 9, 9, true, { "DE" })  -- after ENDDEF
  vim.api.nvim_win_set_cursor(0, { 10, 1 })
  expect("omnifunc", vim.bo.omnifunc, "v:lua.vim.lsp.omnifunc")
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes("A<C-x><C-o>", true, false, true), "n", false)
  local tries = 0
  local function poll()
    tries = tries + 1
    if vim.fn.pumvisible() == 0 and tries < 250 then
      vim.defer_fn(poll, 20)
      return
    end
    local words = {}
    for _, item in ipairs(vim.fn.complete_info({ "items" }).items or {}) do
      table.insert(words, item.word)
    end
    table.sort(words)
    expect("completed keywords", words, { "DEFCITY", "DEFMAP", "DEFSUBMAP" })
    finish()
  end
  vim.defer_fn(poll, 20)
end

local ok, failure = pcall(function()
  local path = os.getenv("WORK") .. "/LEV1.MAP"
  vim.fn.writefile(vim.tbl_map(function(line) return line .. "\r" end, map_source()), path, "b")
  vim.g.vellmake_command = os.getenv("VELLMAKE")
  vim.cmd("filetype on")
  vim.cmd("runtime! plugin/vellmake.lua")
  vim.cmd("edit " .. vim.fn.fnameescape(path))
  local buffer = vim.api.nvim_get_current_buf()
  expect("file format", vim.bo.fileformat, "dos")

  vim.wait(10000, function() return #vim.diagnostic.get(buffer) >= 2 end, 20)
  expect("diagnostics", diagnostic_lines(buffer), { "207 tab", "7 store-not-closed" })

  -- The code actions at the error, on the BANK line.
  vim.api.nvim_win_set_cursor(0, { 7, 1 })
  local params = vim.lsp.util.make_range_params()
  params.context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(buffer) }
  local answers = vim.lsp.buf_request_sync(buffer, "textDocument/codeAction", params, 5000) or {}
  local client_id, answer = next(answers)
  local preferred = {}
  for _, action in ipairs(answer and answer.result or {}) do
    if action.isPreferred then table.insert(preferred, action) end
  end
  expect("preferred actions", #preferred, 1)
  if preferred[1] then
    expect("preferred title", preferred[1].title, "insert ENDITEM")
    local client = vim.lsp.get_client_by_id(client_id)
    vim.lsp.util.apply_workspace_edit(preferred[1].edit, client.offset_encoding)
  end
  expect("fixed lines", vim.api.nvim_buf_get_lines(buffer, 4, 9, true),
    { "Shields", "ITEM 1 Helm 5 5", "ENDITEM", "BANK", "ENDDEF" })
  -- The error goes; the tab, a line further down now, stays.
  vim.wait(10000, function() return #vim.diagnostic.get(buffer) == 1 end, 20)
  expect("diagnostics after the fix", diagnostic_lines(buffer), { "208 tab" })

  complete_then_finish(buffer)
end)
if not ok then
  table.insert(wrong, "the test failed: " .. tostring(failure))
  finish()
end
